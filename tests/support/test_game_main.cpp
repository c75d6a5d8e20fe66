// The game as the tests run it: the same program, handing over to the stand-in menu program.
#include "shell/entry.h"
#include "shell/exit_menu.h"

int main(int argc, char **argv) {
    menuProgramPath = WATCHPOST_MENU_STUB;
    menuProgramDir = WATCHPOST_MENU_STUB_DIR;
    return gameMain(argc, argv);
}
