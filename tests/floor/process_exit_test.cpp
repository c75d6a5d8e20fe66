// The one exit: its watcher hears the status first, and only exitProcess runs the exit handlers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "floor/process_exit.h"

namespace {

void sayStatus(int status) { fprintf(stderr, "watched %d\n", status); }

// Stands for the game's exit handler: when it runs, the process ends with 9.
void handlerEndsWithNine() { _exit(9); }

// A process that arms both, then leaves with 3 one way or the other.
void leave(bool atOnce) {
    setExitWatcher(sayStatus);
    atexit(handlerEndsWithNine);
    if (atOnce) exitProcessAtOnce(3);
    exitProcess(3);
}

TEST(ProcessExit, TheWatcherHearsTheStatusAndOnlyExitProcessRunsTheHandlers) {
    struct Case {
        bool atOnce;
        int endsWith;
    };
    const Case cases[] = {{false, 9}, {true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.atOnce ? "exitProcessAtOnce" : "exitProcess");
        EXPECT_EXIT(leave(c.atOnce), testing::ExitedWithCode(c.endsWith), "watched 3\n");
    }
}

} // namespace
