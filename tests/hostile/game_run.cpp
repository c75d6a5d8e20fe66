// Running the real game in a folder of its own, and the figures the suites leave for the test command.
#include "game_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

// Gives each case its own copy of the built data, so a case can spoil files without touching the
// build or another case. A caller makes the folder, spoils it, runs the program there and removes
// the folder once it has looked at what was left. Figures go to the build folder instead, so they
// outlive that removal.
const char *const SerialLine = "If you can read this then your Serial Cable is working!\n";

std::string makeGameDir() {
    char pattern[] = "/tmp/watchpost-hostile-XXXXXX";
    const char *dir = mkdtemp(pattern);
    if (dir == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return "/nonexistent";
    }
    std::filesystem::create_directories(std::string(dir) + "/data");
    for (const auto &entry : std::filesystem::directory_iterator(buildDir() + "/data")) {
        // Other files in the build's data folder stay behind; only pictures and clips are copied.
        if (entry.path().extension() != ".bmp" && entry.path().extension() != ".wav") continue;
        std::filesystem::copy_file(entry.path(), std::string(dir) + "/data/" + entry.path().filename().string());
    }
    return dir;
}

void removeGameDir(const std::string &dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

const std::vector<std::string> HeadlessGame = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};

std::vector<std::string> ownLines(const std::string &err) {
    std::vector<std::string> lines;
    // Line ends are dropped and blank lines kept: "a\n\nb" gives "a", "" and "b", while "a\n"
    // gives just "a".
    for (size_t at = 0; at < err.size();) {
        size_t end = err.find('\n', at);
        lines.push_back(err.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? err.size() : end + 1;
    }
    return lines;
}

ProcessResult runGameIn(const std::string &dir, int timeoutMs) {
    return runProcess({WATCHPOST_NOMENU_BINARY}, HeadlessGame, dir, timeoutMs, 0);
}

void noteFigure(const std::string &suite, const std::string &line) {
    std::string dir = buildDir() + "/figures";
    // The result is ignored because the folder usually exists already; if it cannot be made, the
    // open below fails and the figure is dropped.
    mkdir(dir.c_str(), 0755);
    // One write per line with O_APPEND, so that parallel tests never mix lines.
    int fd = open((dir + "/" + suite + ".txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "cannot note " << line;
    close(fd);
}
