// Stands in for the console's menu program in tests: records how it was started.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    const char *log = getenv("WATCHPOST_MENU_LOG");
    if (log == nullptr) return 0;
    FILE *file = fopen(log, "w");
    if (file == nullptr) return 3;
    char cwd[4096];
    fprintf(file, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    fprintf(file, "argc=%d\n", argc);
    for (int i = 0; i < argc; i++) fprintf(file, "argv%d=%s\n", i, argv[i]);
    fclose(file);
    return 0;
}
