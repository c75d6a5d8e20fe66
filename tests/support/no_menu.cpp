// Linked into watchpost-nomenu only: the exit handler finds no menu program,
// so a test sees the status the game gave exit() instead of the menu's.
#include "shell/exit_menu.h"

namespace {

// Runs before main(); the built-in paths are constants set before any code runs.
const bool menuPointedAway = [] {
    menuProgramPath = "/nonexistent/gp2xmenu";
    menuProgramDir = "/nonexistent";
    return true;
}();

} // namespace
