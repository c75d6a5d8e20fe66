// watchpost-datagen DIR: writes every data file of the game into DIR.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "datagen.h"
#include "record/checked_output.h"
#include "desktop/output_paths.h"
#include "desktop/quit_signals.h"
#include "desktop/program_options.h"
#include "loading/data_paths.h"

int main(int argc, char **argv) {
    const ProgramUsage usage = {"watchpost-datagen",
                                "usage: watchpost-datagen DATA_DIR\n"
                                "Writes the game's data files (pictures, AI map, sounds, icons) into DATA_DIR, creating it.\n"};
    const char *given = nullptr;
    readOperands(usage, argc, argv, &given, 1, "one folder at a time");
    if (given == nullptr || given[0] == '\0') refuseCommandLine(usage, "no folder given");
    checkedOutputProgram = "watchpost-datagen";
    std::string dir = given;
    // It reads nothing, so only its own files can clash: two of them that
    // are one file (hard links in a folder written before) would leave the
    // first written over by the second.
    std::string outputs[9];
    ProgramFile files[9];
    for (int i = 0; i < 8; i++) outputs[i] = dir + "/" + (gameDataFiles[i] + 5); // past "data/"
    outputs[8] = dir + "/icon.bmp";
    for (int i = 0; i < 9; i++) files[i] = {outputs[i].c_str(), true};
    refuseClashingOutputs(usage.program, files, 9, nullptr);
    // The folder (and its parents) is made when missing.
    for (size_t at = 1; at <= dir.size(); at++) {
        if (at < dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            fprintf(stderr, "watchpost-datagen: cannot create %s: %s\n", part.c_str(), strerror(errno));
            return 1;
        }
    }
    struct Part {
        const char *what;
        bool (*write)(const std::string &);
    };
    const Part parts[] = {
        {"font4x6.bmp", writeFont},
        {"citee2.bmp", writeCity},
        {"aimap.bmp", writeAiMap},
        {"charseq.bmp", writeSprites},
        {"logoscreen.bmp", writeLogo},
        {"camera_in.wav, camera_out.wav, twang.wav", writeSounds},
        {"icon.bmp and icon-N.png", writeIcons},
    };
    // A quit signal stops it between two files, each written whole.
    catchQuitSignals();
    for (const Part &part : parts) {
        if (quitSignalTaken() != 0) {
            fprintf(stderr, "watchpost-datagen: stopped by signal %d: the data in %s is incomplete: %s not written\n",
                    quitSignalTaken(), dir.c_str(), part.what);
            return 128 + quitSignalTaken();
        }
        if (!part.write(dir)) {
            // The failed file has been named; what is there is left as it is.
            fprintf(stderr, "watchpost-datagen: the data in %s is incomplete: %s not written\n", dir.c_str(), part.what);
            return 1;
        }
    }
    return 0;
}
