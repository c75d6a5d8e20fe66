// The one way the process ends, so a host can learn the status before the exit handlers run.
#pragma once

// Calls the watcher, if one is set, with the status, then exit(status): the
// exit handlers run as they would after exit() (the menu hand-over last
// registered, so first). Every end of the game but a return from main() and
// the journal's _exit() from inside the exit handler comes here.
[[noreturn]] void exitProcess(int status);

// One watcher, called with the status at exitProcess(). The web's headless
// runner keeps the status for its summary, which musl's atexit() cannot
// pass; a fuzz target leaves the run instead of the process.
void setExitWatcher(void (*watcher)(int status));
