// The one way the process ends, so a host can learn the status before the exit handlers run.
#pragma once

// Calls the watcher, if one is set, with the status, then exit(status): the
// exit handlers run as they would after exit() (the menu hand-over last
// registered, so first). Every end of the game but a return from main()
// comes here or to exitProcessAtOnce.
[[noreturn]] void exitProcess(int status);

// Calls the watcher, then _exit(status): no exit handler runs. For a failure
// found inside the exit handler itself (a replayed journal that does not
// match the game), where exit() may not be called again.
[[noreturn]] void exitProcessAtOnce(int status);

// One watcher, called with the status at exitProcess() and exitProcessAtOnce().
// The web's headless runner keeps the status for its summary, which musl's
// atexit() cannot pass; a fuzz target leaves the run instead of the process.
void setExitWatcher(void (*watcher)(int status));
