// Shared helpers for the tests: a controllable clock, a dummy screen, surfaces, subprocesses.
#include "test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

extern char **environ;

namespace {

uint32_t clockNow = 0;
uint32_t clockStep = 0;
int clockReads = 0;

Uint32 fakeSource() {
    uint32_t value = clockNow;
    clockNow += clockStep;
    clockReads++;
    return value;
}

std::vector<Agent> agentTable;

// Every test process runs on SDL's dummy drivers unless told otherwise: no
// window, no sound device needed, under CTest or not. The programs it starts
// keep the video driver and get the disk one for sound (runProcessWith).
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace

void resetGameState() {
    game.~GameState();
    new (&game) GameState{};
}

void useFakeClock(uint32_t start, uint32_t stepPerRead) {
    clockNow = start;
    clockStep = stepPerRead;
    clockReads = 0;
    game.tickSource = fakeSource;
}

void setFakeTicks(uint32_t ticks) { clockNow = ticks; }
void advanceFakeTicks(uint32_t ms) { clockNow += ms; }
uint32_t fakeTicks() { return clockNow; }
int fakeClockReads() { return clockReads; }

SDL_Surface *make8BitSurface(int width, int height, uint8_t fill) {
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 0};
    SDL_SetColors(surface, colours, 0, 256);
    for (int y = 0; y < height; y++) memset(static_cast<Uint8 *>(surface->pixels) + y * surface->pitch, fill, static_cast<size_t>(width));
    return surface;
}

void setPixel8(SDL_Surface *surface, int x, int y, uint8_t value) {
    static_cast<Uint8 *>(surface->pixels)[y * surface->pitch + x] = value;
}

void setMapPixels(SDL_Surface *map, std::initializer_list<MapPixel> pixels) {
    for (const MapPixel &pixel : pixels) setPixel8(map, pixel.x, pixel.y, pixel.value);
}

Uint16 screenPixel(int x, int y) {
    return static_cast<Uint16 *>(game.screen->pixels)[y * (game.screen->pitch / 2) + x];
}

void setScreenPixel(int x, int y, Uint16 value) {
    static_cast<Uint16 *>(game.screen->pixels)[y * (game.screen->pitch / 2) + x] = value;
}

void fillScreen(Uint16 value) {
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) setScreenPixel(x, y, value);
}

Uint16 rgb565(int r, int g, int b) {
    return static_cast<Uint16>(SDL_MapRGB(game.screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b)));
}

void makeAgentTable(int capacity) {
    agentTable.assign(static_cast<size_t>(capacity), Agent{});
    for (Agent &agent : agentTable) agent.kind = Free;
    game.agents = agentTable.data();
    game.agentCapacity = capacity;
}

Agent &placeAgent(int slot, AgentKind kind, float x, float y, float speed) {
    Agent &agent = game.agents[slot];
    agent = Agent{};
    agent.kind = kind;
    agent.x = x;
    agent.y = y;
    agent.speed = speed;
    agent.target = -1;
    agent.waypoint = -1;
    for (int32_t &entry : agent.recent) entry = -1;
    return agent;
}

std::string withoutDiskNotice(const std::string &err) {
    std::string own;
    for (size_t at = 0; at < err.size();) {
        size_t end = err.find('\n', at);
        size_t next = end == std::string::npos ? err.size() : end + 1;
        std::string line = err.substr(at, next - at);
        at = next;
        if (line.rfind("CRITICAL: You are using the SDL disk i/o audio driver!", 0) == 0) continue;
        if (line.rfind("CRITICAL:  Writing to file", 0) == 0) continue;
        own += line;
    }
    return own;
}

namespace {

bool holdsLine(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    return std::getline(in, line) && !in.eof();
}

} // namespace

ProcessResult runProcessWith(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
                             const std::string &cwd, int timeoutMs, const RunPlan &plan) {
    ProcessResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // A player's shell starts programs with SIGPIPE at its default.
        signal(SIGPIPE, SIG_DFL);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // A program started here plays its sound through SDL's disk driver
        // into /dev/null, never the dummy one this process takes for itself:
        // a sound driver that exists on every machine, so its lines are the
        // same everywhere. A case names another, or unsets it as a player's
        // machine lacks one, in `extraEnv`.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        for (const std::string &entry : extraEnv) {
            size_t eq = entry.find('=');
            // A bare name takes the variable away, as a player's machine lacks it.
            if (eq == std::string::npos) {
                unsetenv(entry.c_str());
                continue;
            }
            setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
        }
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    bool signalSent = false;
    auto signalAt = std::chrono::steady_clock::time_point::max();
    while (open > 0) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (plan.signal != 0 && !signalSent && signalAt == std::chrono::steady_clock::time_point::max()) {
            bool ready = plan.signalWhen          ? plan.signalWhen()
                         : plan.signalWhenLineIn.empty() ? !result.out.empty()
                                                         : holdsLine(plan.signalWhenLineIn);
            if (ready) signalAt = now + std::chrono::milliseconds(plan.signalAfterMs);
        }
        if (!signalSent && now >= signalAt) {
            kill(pid, plan.signal);
            signalSent = true;
        }
        if (poll(fds, 2, 20) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
                continue;
            }
            std::string &to = i == 0 ? result.out : result.err;
            to.append(buffer, static_cast<size_t>(n));
            size_t end = to.find('\n');
            if (i == 0 && plan.closeOutAfterLine && end != std::string::npos) {
                // The reader is gone: the program's next write fails.
                to.resize(end + 1);
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    for (pollfd &fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = withoutDiskNotice(result.err);
    return result;
}

ProcessResult runProcess(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv,
                         const std::string &cwd, int timeoutMs, int termAfterMs) {
    RunPlan plan;
    if (termAfterMs >= 0) {
        plan.signal = SIGTERM;
        plan.signalAfterMs = termAfterMs;
    }
    return runProcessWith(argv, extraEnv, cwd, timeoutMs, plan);
}

std::string buildDir() { return WATCHPOST_BUILD_DIR; }
std::string gameBinary() { return WATCHPOST_GAME_BINARY; }
std::string toolBinary(const std::string &name) { return buildDir() + "/" + name; }
std::string sourceDir() { return WATCHPOST_SOURCE_DIR; }

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
