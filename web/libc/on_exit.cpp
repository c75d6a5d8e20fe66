// glibc's on_exit() for the web build of the headless runner: musl has only atexit(),
// which does not pass the exit status, so exit() is wrapped to keep it.
#include <cstdlib>

namespace {
int exitStatus = 0; // returning from main is status 0 for the runner
void (*handler)(int, void *) = nullptr;
void *handlerArgument = nullptr;

void callHandler() { handler(exitStatus, handlerArgument); }
} // namespace

extern "C" [[noreturn]] void __real_exit(int status);

// Linked with -Wl,--wrap=exit: every exit() of the program comes here first.
extern "C" [[noreturn]] void __wrap_exit(int status) {
    exitStatus = status;
    __real_exit(status);
}

// One handler is all the runner registers.
extern "C" int on_exit(void (*function)(int, void *), void *argument) {
    if (handler != nullptr) return -1;
    handler = function;
    handlerArgument = argument;
    return atexit(callHandler);
}
