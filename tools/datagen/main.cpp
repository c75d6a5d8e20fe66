// watchpost-datagen DIR: writes every data file of the game into DIR.
#include <cstdio>
#include <string>

#include "datagen.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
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
    for (const Part &part : parts) {
        if (!part.write(dir)) {
            fprintf(stderr, "watchpost-datagen: could not write %s into %s\n", part.what, dir.c_str());
            return 1;
        }
    }
    return 0;
}
