// Outputs compared with a program's inputs, its other outputs and a folder it only reads, before anything is written.
#include "desktop/output_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "desktop/command_line.h"
#include "floor/process_exit.h"
#include "loading/data_paths.h"

namespace {

// What a path leads to. A file that exists is known by `device` and
// `inode`; one not yet there by its resolved folder and its name.
struct FileIdentity {
    bool exists = false;
    // A device, a pipe or a socket holds nothing to be written over: two
    // outputs may both go to /dev/null.
    bool stored = true;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string folder;
    std::string name;
};

#ifdef _WIN32

// Windows: names are compared without case and with one kind of separator.
std::string fullPath(const char *path) {
    char full[_MAX_PATH];
    std::string text = _fullpath(full, path, sizeof full) != nullptr ? full : path;
    for (char &c : text) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    while (text.size() > 3 && text.back() == '\\') text.pop_back();
    return text;
}

FileIdentity identify(const char *path) {
    FileIdentity id;
    const std::string full = fullPath(path);
    // NUL, CON and the like: Windows' devices, nothing stored.
    if (full.rfind("\\\\.\\", 0) == 0) {
        id.exists = true;
        id.stored = false;
        return id;
    }
    // The volume and file index, which every hard link to a file shares;
    // CreateFile follows a symbolic link to its target.
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(file, &info)) {
            id.exists = true;
            id.device = info.dwVolumeSerialNumber;
            id.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        }
        CloseHandle(file);
        if (id.exists) return id;
    }
    // Not there, or its index cannot be read: the full path stands for it.
    size_t cut = full.find_last_of('\\');
    id.folder = cut == std::string::npos ? std::string() : full.substr(0, cut);
    id.name = cut == std::string::npos ? full : full.substr(cut + 1);
    return id;
}

// The output's full path starts with the folder's.
bool liesIn(const char *path, const char *folder) {
    const std::string inside = fullPath(path);
    const std::string root = fullPath(folder);
    if (inside.size() <= root.size() || inside.compare(0, root.size(), root) != 0) return false;
    return inside[root.size()] == '\\' || root.back() == '\\';
}

#else

FileIdentity identify(const char *path) {
    FileIdentity id;
    struct stat info;
    if (stat(path, &info) == 0) {
        id.exists = true;
        id.stored = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
        id.device = static_cast<unsigned long long>(info.st_dev);
        id.inode = static_cast<unsigned long long>(info.st_ino);
        return id;
    }
    // Not there yet: the same folder, reached however, and the same name.
    const std::string text = path;
    const size_t slash = text.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    id.name = slash == std::string::npos ? text : text.substr(slash + 1);
    char resolved[PATH_MAX];
    id.folder = realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
    return id;
}

bool sameStat(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder the output would be written in, with its links resolved, is
// `folder` or lies below it.
bool liesIn(const char *path, const char *folder) {
    struct stat root;
    if (stat(folder, &root) != 0) return false;
    char resolved[PATH_MAX];
    std::string where;
    if (realpath(path, resolved) != nullptr) {
        where = resolved; // an existing file, through any link, lies where its target does
    } else {
        FileIdentity id = identify(path);
        where = id.folder + "/" + id.name;
    }
    // Each folder above the file, nearest first.
    for (size_t slash = where.find_last_of('/'); slash != std::string::npos; slash = where.find_last_of('/', slash - 1)) {
        const std::string above = slash == 0 ? "/" : where.substr(0, slash);
        struct stat info;
        if (stat(above.c_str(), &info) == 0 && sameStat(info, root)) return true;
        if (slash == 0) break;
    }
    return false;
}

#endif

bool sameFile(const FileIdentity &a, const FileIdentity &b) {
    if (!a.stored || !b.stored) return false;
    if (a.exists != b.exists) return false;
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return a.folder == b.folder && a.name == b.name;
}

} // namespace

bool outputsAreApart(const ProgramFile *files, int count, const char *readOnlyFolder, char *problem, int problemSize) {
    for (int i = 0; i < count; i++) {
        if (!files[i].output || files[i].path == nullptr) continue;
        if (readOnlyFolder != nullptr && liesIn(files[i].path, readOnlyFolder)) {
            snprintf(problem, static_cast<size_t>(problemSize), "%s lies in the data folder %s, which is only read: not written",
                     files[i].path, readOnlyFolder);
            return false;
        }
        const FileIdentity output = identify(files[i].path);
        for (int j = 0; j < count; j++) {
            if (j == i || files[j].path == nullptr) continue;
            // Two outputs are one pair: said once, at the first of them.
            if (files[j].output && j < i) continue;
            if (!sameFile(output, identify(files[j].path))) continue;
            snprintf(problem, static_cast<size_t>(problemSize), "%s is the same file as %s, which this run %s: not written",
                     files[i].path, files[j].path, files[j].output ? "also writes" : "reads");
            return false;
        }
    }
    return true;
}

void refuseClashingOutputs(const char *program, const ProgramFile *files, int count, const char *readOnlyFolder) {
    char problem[2200];
    if (outputsAreApart(files, count, readOnlyFolder, problem, sizeof problem)) return;
    fprintf(stderr, "%s: %s\n", program, problem);
    exitProcess(2);
}

void refuseClashingGameFiles(const char *program, const char *journalRead, const char *journalWritten, const char *linesPath,
                             const char *crcsPath) {
    const int dataCount = static_cast<int>(sizeof gameDataFiles / sizeof gameDataFiles[0]);
    ProgramFile files[4 + dataCount] = {{journalRead, false}, {journalWritten, true}, {linesPath, true}, {crcsPath, true}};
    for (int i = 0; i < dataCount; i++) files[4 + i] = {absolutePath(gameDataFiles[i]), false};
    refuseClashingOutputs(program, files, 4 + dataCount, absolutePath("data"));
}
