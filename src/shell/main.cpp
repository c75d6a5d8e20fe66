// The program's entry point; everything else lives in the core library.
#include "desktop/parent_console.h"
#include "shell/entry.h"

int main(int argc, char **argv) {
    // Before anything is printed: --help and the serial line among them.
    reachParentConsole();
    return gameMain(argc, argv);
}
