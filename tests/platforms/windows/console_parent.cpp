// The test's stand-in for a command prompt: starts a windowed program on a console of its own and prints what that console shows.
//
//   console_parent.exe [--stdout FILE] [--until TEXT] PROGRAM [ARGUMENTS...]
//
// The program gets no standard handles, as a windowed program started from a
// command prompt without redirection gets none it can use, and no console of
// its own (DETACHED_PROCESS: Windows never gives a windowed program one;
// wine would otherwise hand it this one). With --stdout its standard output
// is FILE, as `program > FILE` gives it, and its standard error still none.
// With --until, a program that would play on (the game) is ended once TEXT
// shows on the console. Then it prints every line of the console and
// "status N" (N the program's exit status, or "ended" for one ended), on its
// own standard output. Status 3 when any step fails, and 4 when the program
// ran past the deadline (60 s) and was ended.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const DWORD deadlineMs = 60000;

int failed(const char *what) {
    fprintf(stderr, "console_parent: %s failed (error %lu)\n", what, GetLastError());
    return 3;
}

// Every line of the console so far, trailing blanks dropped.
std::string consoleText() {
    HANDLE out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    std::string text;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(out, &info)) return text;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; y++) {
        std::string row(static_cast<size_t>(info.dwSize.X), ' ');
        DWORD got = 0;
        COORD at = {0, y};
        ReadConsoleOutputCharacterA(out, &row[0], info.dwSize.X, at, &got);
        row.resize(got);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row + "\n";
    }
    CloseHandle(out);
    return text;
}

std::string quoted(const char *argument) {
    std::string text = "\"";
    for (const char *c = argument; *c != '\0'; c++) {
        if (*c == '"') text += '\\';
        text += *c;
    }
    return text + "\"";
}

} // namespace

int main(int argc, char **argv) {
    const char *outputPath = nullptr;
    const char *until = nullptr;
    int first = 1;
    while (first + 1 < argc && strncmp(argv[first], "--", 2) == 0) {
        if (strcmp(argv[first], "--stdout") == 0) {
            outputPath = argv[first + 1];
        } else if (strcmp(argv[first], "--until") == 0) {
            until = argv[first + 1];
        } else {
            break;
        }
        first += 2;
    }
    if (first >= argc) {
        fputs("usage: console_parent.exe [--stdout FILE] [--until TEXT] PROGRAM [ARGUMENTS...]\n", stderr);
        return 3;
    }
    std::string command;
    for (int i = first; i < argc; i++) {
        if (i > first) command += ' ';
        command += quoted(argv[i]);
    }

    // This program's own standard output (the test's pipe) is kept for the report.
    HANDLE report = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (!AllocConsole()) return failed("AllocConsole");

    STARTUPINFOA start = {};
    start.cb = sizeof start;
    BOOL inherit = FALSE;
    HANDLE output = INVALID_HANDLE_VALUE;
    if (outputPath != nullptr) {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        output = CreateFileA(outputPath, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
        if (output == INVALID_HANDLE_VALUE) return failed("CreateFile --stdout");
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = output;
        inherit = TRUE;
    }
    // No standard handles to pass on: the ones this program has now are the console's.
    SetStdHandle(STD_INPUT_HANDLE, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nullptr);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, inherit, DETACHED_PROCESS, nullptr, nullptr, &start,
                        &process))
        return failed("CreateProcess");
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);

    DWORD waited = 0;
    DWORD result = WAIT_TIMEOUT;
    bool seen = false;
    while (waited < deadlineMs) {
        result = WaitForSingleObject(process.hProcess, 100);
        if (result != WAIT_TIMEOUT) break;
        waited += 100;
        if (until != nullptr && consoleText().find(until) != std::string::npos) {
            seen = true;
            break;
        }
    }
    const bool ended = result == WAIT_OBJECT_0;
    std::string status = "ended";
    if (ended) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = std::to_string(code);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, deadlineMs);
    }
    std::string text = consoleText();
    // The empty line the cursor stands on is no line of the program's.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty()) text += '\n';
    text += "status " + status + "\n";
    DWORD written = 0;
    if (!WriteFile(report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size())
        return failed("WriteFile");
    return ended || seen ? 0 : 4;
}
