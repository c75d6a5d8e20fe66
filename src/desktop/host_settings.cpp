// The settings a desktop player keeps between games: scale, full screen, pause on focus loss, the pad.
#include "desktop/host_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include "desktop/command_line.h"
#include "desktop/page.h"
#include "desktop/user_folders.h"
#include "loading/data_file.h"
#include "record/checked_output.h"

namespace {

// Four short lines and their comments; anything larger is no settings file
// of ours (a file put there by mistake), refused before it is read.
constexpr FileKind SettingsKind = {size_t{4} << 10, "a settings file"};
// Longer than any line the game writes or a player types.
const size_t MaxLineBytes = 200;

const char *const keyNames[SettingKeyCount] = {"scale", "fullscreen", "pause-on-focus-loss", "pad"};

// The settings as loaded at the start, which the game's own changes are
// written over; the command line's are never part of them.
HostSettings keptSettings;
bool keptLoaded = false;
// Where they were read from: the game's changes go back there.
std::string keptPath;
std::string keptFolder;

// "line N: what is wrong".
bool complain(char *problem, int size, int line, const char *why) {
    snprintf(problem, static_cast<size_t>(size), "line %d: %s", line, why);
    return false;
}

// The same, followed by what was there in quotes (at most 60 characters of it).
bool complain(char *problem, int size, int line, const char *why, const std::string &what) {
    snprintf(problem, static_cast<size_t>(size), "line %d: %s '%.60s'", line, why, what.c_str());
    return false;
}

std::string trimmed(const std::string &text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int keyNamed(const std::string &name) {
    for (int k = 0; k < SettingKeyCount; k++)
        if (name == keyNames[k]) return k;
    return -1;
}

// yes -> 1, no -> 0, anything else -1.
int yesOrNo(const std::string &value) {
    if (value == "yes") return 1;
    if (value == "no") return 0;
    return -1;
}

bool applyLine(const std::string &raw, int line, HostSettings *s, char *problem, int size) {
    std::string text = raw.substr(0, raw.find('#'));
    if (trimmed(text).empty()) return true;
    size_t equals = text.find('=');
    if (equals == std::string::npos) return complain(problem, size, line, "wants KEY = VALUE, not", trimmed(text));
    std::string name = trimmed(text.substr(0, equals));
    std::string value = trimmed(text.substr(equals + 1));
    int key = keyNamed(name);
    if (key < 0) return complain(problem, size, line, "unknown key", name);
    if (key == ScaleKey) {
        // One digit: 1 to 8, nothing before or after it.
        if (value.size() != 1 || value[0] < '1' || value[0] > '8') {
            return complain(problem, size, line, "scale wants a whole number from 1 to 8, not", value);
        }
        s->scale = value[0] - '0';
    } else {
        int yes = yesOrNo(value);
        if (yes < 0) {
            std::string why = std::string(keyNames[key]) + " wants yes or no, not";
            return complain(problem, size, line, why.c_str(), value);
        }
        if (key == FullscreenKey) s->fullscreen = yes == 1;
        if (key == FocusPauseKey) s->pauseOnFocusLoss = yes == 1;
        if (key == PadKey) s->pad = yes == 1;
    }
    s->named[key] = true;
    return true;
}

// "the folder/settings.conf": whatever names where the settings are, in messages.
void sayDamaged(const std::string &path, const char *problem, bool atLine) {
    fprintf(stderr, "watchpost: %s%s %s; playing with the default settings\n", path.c_str(), atLine ? "" : ":", problem);
}

// Moves `from` over `to` in one step: a reader sees the old file or the new
// one whole, never a part. Windows' rename refuses an existing target.
bool replaceFile(const std::string &from, const std::string &to) {
#ifdef _WIN32
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
#else
    return rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Writes the kept settings whole: into a file of its own beside the settings, then over
// them, so a full disk or a crash part way leaves the old settings as they were.
void writeKept() {
    std::string text = hostSettingsText(keptSettings);
    if (inPage()) {
        pageWriteSettings(text);
        return;
    }
    const std::string &path = keptPath;
    if (path.empty()) {
#ifdef _WIN32
        fputs("watchpost: no folder to keep the settings in (APPDATA is not set); the change is not kept\n", stderr);
#else
        fputs("watchpost: no folder to keep the settings in (neither XDG_CONFIG_HOME nor HOME is set); the change is not kept\n",
              stderr);
#endif
        return;
    }
    const std::string &folder = keptFolder;
    if (!makeFolders(folder)) {
        fprintf(stderr, "watchpost: cannot make the folder %s for the settings: %s; the change is not kept\n", folder.c_str(),
                strerror(errno));
        return;
    }
    // The process's own name: two games saving at once never share a file.
    std::string temporary = path + "." + std::to_string(static_cast<long>(getpid())) + ".new";
    CheckedOutput out;
    // Each failure says its own one line (checked_output.h).
    if (!openChecked(&out, temporary.c_str(), "wb")) return;
    bool written = writeChecked(&out, text.data(), text.size());
    if (!closeChecked(&out) || !written) {
        remove(temporary.c_str());
        return;
    }
    if (!replaceFile(temporary, path)) {
        int error = errno;
        remove(temporary.c_str());
        fprintf(stderr, "watchpost: cannot write %s: %s; the change is not kept\n", path.c_str(), strerror(error));
    }
}

} // namespace

std::string hostSettingsPath() {
    if (inPage()) return "the page's settings";
    std::string folder = userConfigFolder();
    if (folder.empty()) return folder;
#ifdef _WIN32
    return folder + "\\settings.conf";
#else
    return folder + "/settings.conf";
#endif
}

bool readHostSettings(const char *text, size_t size, HostSettings *settings, char *problem, int problemSize) {
    HostSettings read = *settings;
    size_t at = 0;
    // Notepad may start a file with the byte order mark.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) at = 3;
    for (int line = 1; at < size; line++) {
        const char *end = static_cast<const char *>(memchr(text + at, '\n', size - at));
        size_t length = end != nullptr ? static_cast<size_t>(end - (text + at)) : size - at;
        std::string one(text + at, length);
        at += length + (end != nullptr ? 1 : 0);
        // A file saved on Windows ends its lines in CR LF.
        if (!one.empty() && one.back() == '\r') one.pop_back();
        if (one.size() > MaxLineBytes) return complain(problem, problemSize, line, "is longer than 200 characters");
        for (unsigned char c : one) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                return complain(problem, problemSize, line, "holds bytes that are not text");
            }
        }
        if (!applyLine(one, line, &read, problem, problemSize)) return false;
    }
    *settings = read;
    return true;
}

std::string hostSettingsText(const HostSettings &s) {
    std::string text =
        "# Watchpost's settings, kept between games: scale = 1 to 8; fullscreen,\n"
        "# pause-on-focus-loss and pad = yes or no. A key left out (a line starting\n"
        "# with #) takes its default; the command line overrides them for one game.\n";
    const std::string values[SettingKeyCount] = {
        std::to_string(s.scale), s.fullscreen ? "yes" : "no", s.pauseOnFocusLoss ? "yes" : "no", s.pad ? "yes" : "no"};
    for (int k = 0; k < SettingKeyCount; k++) {
        text += s.named[k] ? "" : "# ";
        text += std::string(keyNames[k]) + " = " + values[k] + "\n";
    }
    return text;
}

HostSettings loadHostSettings() {
    keptSettings = HostSettings{};
    keptLoaded = true;
    keptPath = hostSettingsPath();
    keptFolder = userConfigFolder();
    const std::string &path = keptPath;
    HostSettings read;
    char problem[256];
    if (inPage()) {
        std::string text;
        if (!pageReadSettings(&text)) return keptSettings;
        if (text.size() > SettingsKind.maxBytes) {
            snprintf(problem, sizeof problem, "it holds %zu bytes; %s may hold at most %zu", text.size(), SettingsKind.name,
                     SettingsKind.maxBytes);
            sayDamaged(path, problem, false);
        } else if (readHostSettings(text.data(), text.size(), &read, problem, sizeof problem)) {
            keptSettings = read;
        } else {
            sayDamaged(path, problem, true);
        }
        return keptSettings;
    }
    // Without a home there is nowhere settings could have been kept.
    if (path.empty()) return keptSettings;
    // Read as the pad mapping is: a pipe or a device would wait or never end.
    FileBytes file;
    LoadProblem refusal;
    int openError = 0;
    if (readBoundedFile(path.c_str(), SettingsKind, &file, &refusal, &openError) != 0) {
        // No file yet: the player has changed nothing.
        if (openError != ENOENT) sayDamaged(path, refusal.text, false);
        return keptSettings;
    }
    const char *text = file.bytes != nullptr ? reinterpret_cast<const char *>(file.bytes) : "";
    if (readHostSettings(text, file.size, &read, problem, sizeof problem)) {
        keptSettings = read;
    } else {
        sayDamaged(path, problem, true);
    }
    freeFileBytes(&file);
    return keptSettings;
}

HostSettings settingsForRun(const HostSettings &kept, const CommandLine &line) {
    HostSettings run = kept;
    if (line.fullscreen) run.fullscreen = true;
    if (line.windowed) run.fullscreen = false;
    if (line.scale > 0) run.scale = line.scale;
    // --desktop is --pad; --no-pad, said outright, wins over it.
    if (line.pad || (line.desktop && !line.noPad)) run.pad = true;
    if (line.noPad) run.pad = false;
    // The launchers' focus pause is a default: a file that names the key has
    // the last word over --desktop, and the command line over both.
    if (line.desktop && !kept.named[FocusPauseKey]) run.pauseOnFocusLoss = true;
    if (line.focusPause) run.pauseOnFocusLoss = true;
    if (line.noFocusPause) run.pauseOnFocusLoss = false;
    return run;
}

void rememberFullscreen(bool fullscreen) {
    if (!keptLoaded || keptSettings.fullscreen == fullscreen) return;
    keptSettings.fullscreen = fullscreen;
    keptSettings.named[FullscreenKey] = true;
    writeKept();
}

void rememberScale(int scale) {
    if (!keptLoaded || scale < 1 || scale > 8 || keptSettings.scale == scale) return;
    keptSettings.scale = scale;
    keptSettings.named[ScaleKey] = true;
    writeKept();
}
