// The desktop window's icon: read and checked like a data file, decoded only when it fits an icon.
#include "loading/icon_file.h"

#include <cerrno>

#include "loading/asset_decode.h"
#include "loading/bmp_header.h"
#include "loading/data_file.h"

namespace {

constexpr FileKind IconKind = {MaxIconBytes, "an icon"};

} // namespace

SDL_Surface *loadIcon(const char *path, LoadProblem *problem) {
    problem->text[0] = '\0';
    FileBytes file;
    int openError = 0;
    if (readBoundedFile(path, IconKind, &file, problem, &openError) != 0) {
        // The data may come without an icon: that is no problem at all.
        if (openError == ENOENT) problem->text[0] = '\0';
        return nullptr;
    }
    BmpInfo info;
    if (checkBmpHeader(file.bytes, file.size, &info, problem) != 0) {
        freeFileBytes(&file);
        return nullptr;
    }
    int rows = info.height < 0 ? -info.height : info.height;
    if (info.width > MaxIconSide || rows > MaxIconSide) {
        freeFileBytes(&file);
        setProblem(problem, "it is %dx%d pixels; an icon may be at most %d on a side", info.width, rows, MaxIconSide);
        return nullptr;
    }
    // Any picture SDL reads will do, as for the logo.
    SDL_Surface *icon = decodePicture(LogoPicture, file.bytes, file.size, problem);
    freeFileBytes(&file);
    return icon;
}
