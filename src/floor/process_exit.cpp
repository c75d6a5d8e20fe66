// The one way the process ends, so a host can learn the status before the exit handlers run.
#include "floor/process_exit.h"

#include <unistd.h>

#include <cstdlib>

namespace {
void (*exitWatcher)(int) = nullptr;
} // namespace

void exitProcess(int status) {
    if (exitWatcher != nullptr) exitWatcher(status);
    exit(status);
}

void exitProcessAtOnce(int status) {
    if (exitWatcher != nullptr) exitWatcher(status);
    _exit(status);
}

void setExitWatcher(void (*watcher)(int status)) { exitWatcher = watcher; }
