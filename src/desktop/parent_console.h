// A windowed Windows program's standard output and error, brought to the console it was started from.
#pragma once

// On Windows the game is a windowed program (no console of its own opens
// beside it), so its standard output and error go nowhere unless they were
// sent somewhere: a file or pipe a tool or the shell gave it is kept; one
// that was not, in a program started from a console, is reopened on that
// console, so the serial line and every complaint still reach the player
// who typed the command. Started from Explorer there is no console, and
// nothing changes. Elsewhere it does nothing.
void reachParentConsole();
