// Helpers for the shell tests: data directories, scripted input, the menu stub and a thread-safe clock.
#include "shell_support.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "floor/game_state.h"
#include "shell/exit_menu.h"
#include "sim/nav_graph.h"
#include "test_support.h"

namespace {

std::vector<std::string> ownedDirs;

std::atomic<uint32_t> clockStart{0};
std::atomic<uint32_t> clockStep{0};
std::atomic<int> clockReads{0};

Uint32 countingSource() {
    int before = clockReads.fetch_add(1);
    return clockStart.load() + static_cast<uint32_t>(before) * clockStep.load();
}

void put16(std::string &out, unsigned value) {
    out += static_cast<char>(value & 255);
    out += static_cast<char>((value >> 8) & 255);
}

void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace

std::string makeOwnedDir() {
    char pattern[] = "/tmp/watchpost-shell-XXXXXX";
    const char *dir = mkdtemp(pattern);
    if (dir == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return "/nonexistent";
    }
    ownedDirs.push_back(dir);
    return dir;
}

void removeOwnedDirs() {
    for (const std::string &dir : ownedDirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    ownedDirs.clear();
}

SDL_Surface *makeRgbSurface(int width, int height, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000ff, 0x00ff00, 0xff0000, 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    return surface;
}

void saveBmp(SDL_Surface *surface, const std::string &path) {
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

void writeBytes(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

void writeWav(const std::string &path, int channels, int bitsPerSample, int rate, const std::vector<uint8_t> &bytes) {
    std::string out = "RIFF";
    put32(out, static_cast<uint32_t>(36 + bytes.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * bitsPerSample / 8));
    put16(out, static_cast<unsigned>(channels * bitsPerSample / 8));
    put16(out, static_cast<unsigned>(bitsPerSample));
    out += "data";
    put32(out, static_cast<uint32_t>(bytes.size()));
    out.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    writeBytes(path, out);
}

std::vector<int16_t> goodClipValues(const char *name) {
    // Distinct lengths and contents so that a test can tell the clips apart.
    std::string which = name;
    int count = which == "camera_in.wav" ? 1000 : which == "camera_out.wav" ? 600 : 2002;
    int base = which == "camera_in.wav" ? 1 : which == "camera_out.wav" ? 2 : 3;
    std::vector<int16_t> values;
    for (int i = 0; i < count; i++) values.push_back(static_cast<int16_t>((i * 37 + base * 1000) % 20000 - 10000));
    return values;
}

void writeGoodData(const std::string &dir) {
    std::string data = dir + "/data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(buildDir() + "/data/font4x6.bmp", data + "/font4x6.bmp",
                               std::filesystem::copy_options::overwrite_existing);

    // A logo whose every pixel differs from its neighbours, so any shift shows.
    SDL_Surface *logo = makeRgbSurface(320, 240, 0, 0, 0);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            Uint8 *p = static_cast<Uint8 *>(logo->pixels) + y * logo->pitch + x * 3;
            p[0] = static_cast<Uint8>(x * 5 + y);
            p[1] = static_cast<Uint8>(y * 3 + 64);
            p[2] = static_cast<Uint8>((x ^ y) * 2);
        }
    saveBmp(logo, data + "/logoscreen.bmp");

    SDL_Surface *city = make8BitSurface(800, 600, 0);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) setPixel8(city, x, y, static_cast<uint8_t>((x / 8 + y / 8) * 16));
    saveBmp(city, data + "/citee2.bmp");

    saveBmp(makeRgbSurface(32, 1088, 200, 100, 50), data + "/charseq.bmp");

    // Open ground with four waypoints, two far-apart VIP points and one
    // point of each other class, all in sight of one another.
    SDL_Surface *map = make8BitSurface(800, 600, 0);
    setMapPixels(map, {
        {100, 100, MapWaypoint}, {700, 100, MapWaypoint}, {100, 500, MapWaypoint},
        {700, 500, MapWaypoint}, {150, 150, MapThreatSpawn}, {200, 200, MapVipPoint},
        {600, 400, MapVipPoint}, {400, 300, MapPedestrianSpawn},
    });
    saveBmp(map, data + "/aimap.bmp");

    for (const char *name : {"camera_in.wav", "camera_out.wav", "twang.wav"}) {
        std::vector<int16_t> values = goodClipValues(name);
        std::vector<uint8_t> bytes;
        for (int16_t v : values) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 255));
            bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
        writeWav(data + "/" + name, 2, 16, 44100, bytes);
    }
}

SDL_Event keyEvent(int sym, bool pressed) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    return event;
}

SDL_Event buttonEvent(int button, bool pressed) {
    SDL_Event event{};
    event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

void pushEvents(std::initializer_list<SDL_Event> events) {
    for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void clearEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

std::string menuStubDir() {
    std::string path = WATCHPOST_MENU_STUB;
    return path.substr(0, path.rfind('/'));
}

std::string menuLogFor(const testing::TestInfo *test) {
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char &c : name)
        if (c == '/') c = '_';
    return buildDir() + "/menu-" + name + ".log";
}

std::string expectedMenuLog() {
    return "cwd=" + menuStubDir() + "\nargc=1\nargv0=" + std::string(WATCHPOST_MENU_STUB) + "\n";
}

void armExitToMenu(const std::string &log) {
    setenv("WATCHPOST_MENU_LOG", log.c_str(), 1);
    static std::string dir;
    dir = menuStubDir();
    menuProgramPath = WATCHPOST_MENU_STUB;
    menuProgramDir = dir.c_str();
    atexit(exitToMenu);
    // Registered last, so it runs first: the menu program replaces the process.
    atexit(removeOwnedDirs);
}

void armExitWithoutMenu() {
    menuProgramPath = "/nonexistent/gp2xmenu";
    menuProgramDir = "/nonexistent";
    atexit(exitToMenu);
    atexit(removeOwnedDirs);
}

void useCountingClock(uint32_t start, uint32_t step) {
    clockStart = start;
    clockStep = step;
    clockReads = 0;
    game.tickSource = countingSource;
}

int countingClockReads() { return clockReads.load(); }

void quitAfterReads(int reads) {
    std::thread([reads] {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (countingClockReads() < reads && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Long enough for the screen to finish the drain it was in.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        kill(getpid(), SIGTERM);
    }).detach();
}

void releaseAssets() {
    freeTestFonts();
    SDL_FreeSurface(game.cityMap);
    SDL_FreeSurface(game.spriteSheet);
    SDL_FreeSurface(game.aiMap);
    game.cityMap = game.spriteSheet = game.aiMap = nullptr;
    delete[] game.agents;
    game.agents = nullptr;
    for (SoundClip *clip : {&game.zoomInClip, &game.zoomOutClip, &game.shotClip}) {
        free(clip->samples);
        clip->samples = nullptr;
    }
    freeNavGraph();
}
