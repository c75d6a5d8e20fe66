// Preloaded under qemu-user: an exec of a program built for this machine goes through the emulator again.
//
// On a host set up with binfmt_misc the kernel hands such a program to qemu by
// itself; in a container it often is not, and qemu-user passes execve straight
// to the host kernel, which refuses ARM code. The cross build preloads this
// library into every program it runs, so the game starting the menu program,
// a test starting the game or a tool, and GoogleTest's death tests starting
// their own binary again all work as they do natively.
//
// It runs between fork (or clone) and exec, possibly with other threads
// stopped halfway through malloc: so no heap, only fixed arrays.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

extern char **environ;

namespace {

#if defined(__aarch64__)
const int ownMachine = EM_AARCH64;
#else
const int ownMachine = EM_ARM;
#endif

const int maxArgs = 1024;
const int maxEnv = 4096;

using ExecveFunction = int (*)(const char *, char *const[], char *const[]);

// "LD_PRELOAD=" and this library's own path, for the next emulated program,
// and the C library's execve: both found at load, as the lookups may allocate.
char preloadSetting[4096];
ExecveFunction libraryExecve = nullptr;

__attribute__((constructor)) void findOwnPathAndExecve() {
    libraryExecve = reinterpret_cast<ExecveFunction>(dlsym(RTLD_NEXT, "execve"));
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&findOwnPathAndExecve), &info) != 0 && info.dli_fname != nullptr)
        snprintf(preloadSetting, sizeof preloadSetting, "LD_PRELOAD=%s", info.dli_fname);
}

bool isOwnMachineProgram(const char *path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[EI_NIDENT + 4];
    bool ours = read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header) &&
                memcmp(header, ELFMAG, SELFMAG) == 0 && (header[18] | header[19] << 8) == ownMachine;
    close(fd);
    return ours;
}

} // namespace

extern "C" int execve(const char *path, char *const argv[], char *const envp[]) {
    if (!isOwnMachineProgram(path) || preloadSetting[0] == '\0') return libraryExecve(path, argv, envp);

    // qemu -L SYSROOT -E LD_PRELOAD=this -0 ARGV0 PATH ARGS...: the program
    // sees the argv[0] it was given, and preloads this library in turn.
    const char *args[maxArgs];
    int n = 0;
    const char *emulator[] = {WATCHPOST_QEMU, "-L", WATCHPOST_SYSROOT, "-E", preloadSetting, "-0"};
    for (const char *word : emulator) args[n++] = word;
    args[n++] = argv[0] != nullptr ? argv[0] : path;
    args[n++] = path;
    for (int i = 1; argv[0] != nullptr && argv[i] != nullptr; i++) {
        if (n == maxArgs - 1) {
            errno = E2BIG;
            return -1;
        }
        args[n++] = argv[i];
    }
    args[n] = nullptr;

    // The host's loader must not try to preload an ARM library into qemu.
    const char *env[maxEnv];
    int m = 0;
    for (int i = 0; envp[i] != nullptr; i++) {
        if (strncmp(envp[i], "LD_PRELOAD=", 11) == 0) continue;
        if (m == maxEnv - 1) {
            errno = E2BIG;
            return -1;
        }
        env[m++] = envp[i];
    }
    env[m] = nullptr;
    return libraryExecve(WATCHPOST_QEMU, const_cast<char *const *>(args), const_cast<char *const *>(env));
}

// The C library's own exec functions call its internal execve, past this one.
extern "C" int execv(const char *path, char *const argv[]) { return execve(path, argv, environ); }

extern "C" int execl(const char *path, const char *arg, ...) {
    const char *argv[maxArgs];
    int n = 0;
    argv[n++] = arg;
    va_list list;
    va_start(list, arg);
    while (argv[n - 1] != nullptr && n < maxArgs) argv[n++] = va_arg(list, const char *);
    va_end(list);
    if (argv[n - 1] != nullptr) {
        errno = E2BIG;
        return -1;
    }
    return execve(path, const_cast<char *const *>(argv), environ);
}
