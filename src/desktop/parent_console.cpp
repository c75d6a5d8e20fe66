// A windowed Windows program's standard output and error, brought to the console it was started from.
#include "desktop/parent_console.h"

#ifdef _WIN32

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// A handle the program was given that leads somewhere: a file, a pipe, a
// console or a device (NUL). A windowed program started from a console
// without one has none, or one of no known type.
bool leadsSomewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C library's descriptor `fd` and its `stream` made to write on the
// attached console, and the Windows handle `which` with them (SDL's own
// messages look there).
void writeOnConsole(int fd, FILE *stream, DWORD which) {
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return; // the stream writes nowhere, as before
    // Text mode: lines end in CR LF on the console, as a console program's.
    int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
    if (opened < 0) {
        CloseHandle(console);
        return;
    }
    const bool moved = _dup2(opened, fd) == 0;
    _close(opened);
    if (!moved) return;
    // freopen would be the usual way, but a C library that gave a windowed
    // program no stream at all (wine's msvcrt marks it -2) refuses to reopen
    // one; the descriptor is the stream's own number in every msvcrt.
    if (_fileno(stream) < 0) stream->_file = fd;
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

} // namespace

void reachParentConsole() {
    // Looked at before the console is attached: a stream that leads to a
    // file or pipe stays where the tool or the shell sent it.
    const bool outputGiven = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errorGiven = leadsSomewhere(STD_ERROR_HANDLE);
    if (outputGiven && errorGiven) return;
    // No parent console (Explorer, a shortcut): nowhere to write, and the
    // game needs none.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!outputGiven) writeOnConsole(1, stdout, STD_OUTPUT_HANDLE);
    if (!errorGiven) writeOnConsole(2, stderr, STD_ERROR_HANDLE);
}

#else

void reachParentConsole() {}

#endif
