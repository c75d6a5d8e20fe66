// The program's entry point; everything else lives in the core library.
#include "shell/entry.h"

int main(int argc, char **argv) { return gameMain(argc, argv); }
