// The player's own folders: where Watchpost keeps its settings, and where pictures go.
#include "desktop/user_folders.h"

#include <cerrno>

#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#include <shlobj.h>
#endif

#include "desktop/environment.h"
#include "loading/data_file.h"

std::string userConfigFolder() {
#ifdef _WIN32
    // Where Windows keeps a program's settings for its user.
    const char *appData = environmentValue("APPDATA");
    return appData != nullptr ? std::string(appData) + "\\watchpost" : std::string();
#else
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and ignored.
    const char *config = environmentValue("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/watchpost";
    const char *home = environmentValue("HOME");
    return home != nullptr ? std::string(home) + "/.config/watchpost" : std::string();
#endif
}

#ifndef _WIN32
namespace {

// The folder one line of user-dirs.dirs gives XDG_PICTURES_DIR, or empty when
// the line is about something else or is not in the form xdg-user-dirs
// writes: NAME="$HOME/path" or NAME="/path", a backslash taking the next
// character as it is. Read as xdg-user-dir reads it, so the shot lands where
// the player's file manager shows their pictures.
std::string picturesFolderOnLine(const std::string &line, const char *home) {
    size_t at = line.find_first_not_of(" \t");
    const std::string name = "XDG_PICTURES_DIR";
    if (at == std::string::npos || line.compare(at, name.size(), name) != 0) return std::string();
    at = line.find_first_not_of(" \t", at + name.size());
    if (at == std::string::npos || line[at] != '=') return std::string();
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line[at] != '"') return std::string();
    at++;
    std::string folder;
    if (line.compare(at, 5, "$HOME") == 0 && (at + 5 == line.size() || line[at + 5] == '/' || line[at + 5] == '"')) {
        if (home == nullptr) return std::string();
        folder = home;
        at += 5;
    } else if (at >= line.size() || line[at] != '/') {
        return std::string(); // a relative path means nothing here
    }
    for (; at < line.size() && line[at] != '"'; at++) {
        if (line[at] == '\\' && at + 1 < line.size()) at++;
        folder.push_back(line[at]);
    }
    // "$HOME/" is the home folder itself (xdg-user-dirs' way of saying the
    // player wants no folder of its own for pictures).
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

} // namespace
#endif

std::string userPicturesFolder() {
#ifdef _WIN32
    // Pictures as Explorer shows it, wherever the player (or OneDrive) moved it.
    // FOLDERID_Pictures, written out here so nothing more than shell32 and
    // ole32 (SDL links both already) is needed.
    static const GUID picturesId = {0x33E28130, 0x4E1E, 0x4676, {0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB}};
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(picturesId, KF_FLAG_CREATE, nullptr, &wide) == S_OK) {
        // The game opens files by their narrow names, in the system's code
        // page; a name that code page cannot hold is no folder to write to.
        BOOL lossy = FALSE;
        int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, &lossy);
        if (size > 1 && !lossy) {
            folder.resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_ACP, 0, wide, -1, &folder[0], size, nullptr, nullptr);
            folder.resize(static_cast<size_t>(size - 1));
        }
    }
    CoTaskMemFree(wide);
    return folder;
#else
    const char *home = environmentValue("HOME");
    const char *config = environmentValue("XDG_CONFIG_HOME");
    std::string configFolder;
    if (config != nullptr && config[0] == '/') {
        configFolder = config;
    } else if (home != nullptr) {
        configFolder = std::string(home) + "/.config";
    }
    std::string folder;
    if (!configFolder.empty()) {
        // Small: xdg-user-dirs writes a dozen lines. Anything that is not a
        // plain file of a sensible size is as good as none.
        const FileKind userDirsKind = {64 * 1024, "a user-dirs.dirs file"};
        FileBytes file = {nullptr, 0};
        LoadProblem problem;
        if (readBoundedFile((configFolder + "/user-dirs.dirs").c_str(), userDirsKind, &file, &problem) == 0) {
            std::string text(reinterpret_cast<const char *>(file.bytes), file.size);
            freeFileBytes(&file);
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                // The last line that names the folder is the one that counts.
                std::string named = picturesFolderOnLine(text.substr(start, end - start), home);
                if (!named.empty()) folder = named;
                start = end + 1;
            }
        }
    }
    if (folder.empty() && home != nullptr) folder = std::string(home) + "/Pictures";
    return folder;
#endif
}

bool makeFolders(const std::string &folder) {
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    size_t cut = folder.find_last_of("/\\");
    if (cut != std::string::npos && cut > 0 && !makeFolders(folder.substr(0, cut))) return false;
#ifdef _WIN32
    int made = _mkdir(folder.c_str());
#else
    int made = mkdir(folder.c_str(), 0777);
#endif
    return made == 0 || errno == EEXIST;
}
