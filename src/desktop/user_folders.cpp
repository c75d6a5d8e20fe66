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

std::string userPicturesFolder() { return std::string(); }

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
