// One data file read, checked and decoded, or the start-up stopped with one line.
#include "loading/load_file.h"

#include "loading/data_file.h"
#include "loading/load_failure.h"

SDL_Surface *loadPictureOrFail(const char *path, PictureRole role) {
    LoadProblem problem;
    FileBytes file;
    if (readDataFile(path, &file, &problem) != 0) failLoading(path, "%s", problem.text);
    SDL_Surface *picture = decodePicture(role, file.bytes, file.size, &problem);
    freeFileBytes(&file);
    if (picture == nullptr) failLoading(path, "%s", problem.text);
    return picture;
}

void loadClipOrFail(const char *path, SoundClip *clip) {
    LoadProblem problem;
    FileBytes file;
    if (readDataFile(path, &file, &problem) != 0) failLoading(path, "%s", problem.text);
    int result = decodeClip(file.bytes, file.size, clip, &problem);
    freeFileBytes(&file);
    if (result != 0) failLoading(path, "%s", problem.text);
}
