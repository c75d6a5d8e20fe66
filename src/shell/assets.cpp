// Loading of every data file and the title screen that waits for the player.
#include "shell/assets.h"

#include <cstdlib>
#include <cstring>

#include "shell/game_state.h"
#include "shell/load_failure.h"
#include "sim/nav_graph.h"
#include "view/text.h"

namespace {

const char *const logoPath = "data/logoscreen.bmp";
const char *const cityPath = "data/citee2.bmp";
const char *const spritePath = "data/charseq.bmp";
const char *const aiMapPath = "data/aimap.bmp";
const char *const zoomInPath = "data/camera_in.wav";
const char *const zoomOutPath = "data/camera_out.wav";
const char *const shotPath = "data/twang.wav";

const int agentSlots = 1024;

} // namespace

const char *const gameDataFiles[8] = {logoPath, "data/font4x6.bmp", cityPath, spritePath, aiMapPath, zoomInPath, zoomOutPath, shotPath};

namespace {

// The mixer plays clips as they lie in memory, in the output's own format.
const Uint16 clipFormat = AUDIO_S16LSB;
const int clipChannels = 2;
const int clipRate = 44100;

// Converts a loaded picture to the screen's pixel format and frees the original.
SDL_Surface *convertToScreen(SDL_Surface *loaded, const char *path) {
    SDL_Surface *converted = SDL_ConvertSurface(loaded, game.screen->format, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) failLoading(path, "cannot convert it to the screen's format: %s", SDL_GetError());
    return converted;
}

// Loads one clip into `clip` with its length in bytes. A clip in any other
// format than the mixer's is converted here, so it never plays as noise.
void loadClip(const char *path, SoundClip *clip, Uint32 *byteLength) {
    SDL_RWops *stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) failLoading(path, "%s", SDL_GetError());
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) failLoading(path, "%s", SDL_GetError());

    if (spec.format != clipFormat || spec.channels != clipChannels || spec.freq != clipRate) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, clipFormat, clipChannels, clipRate) < 0) {
            SDL_FreeWAV(buffer);
            failLoading(path, "cannot convert its sound to 16-bit stereo at 44100 Hz: %s", SDL_GetError());
        }
        if (length > static_cast<Uint32>(INT32_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1))) {
            SDL_FreeWAV(buffer);
            failLoading(path, "the sound is too long to convert");
        }
        cvt.len = static_cast<int>(length);
        cvt.buf = static_cast<Uint8 *>(malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
        if (cvt.buf == nullptr) {
            SDL_FreeWAV(buffer);
            failLoading(path, "out of memory while converting its sound");
        }
        memcpy(cvt.buf, buffer, length);
        SDL_FreeWAV(buffer);
        if (SDL_ConvertAudio(&cvt) < 0) {
            free(cvt.buf);
            failLoading(path, "cannot convert its sound to 16-bit stereo at 44100 Hz: %s", SDL_GetError());
        }
        buffer = cvt.buf;
        length = static_cast<Uint32>(cvt.len_cvt);
    }
    clip->samples = reinterpret_cast<int16_t *>(buffer);
    *byteLength = length;
}

// Cuts a report at its first line break, so the failure stays one line.
void firstLine(char *text) {
    char *end = strchr(text, '\n');
    if (end != nullptr) *end = '\0';
}

} // namespace

void loadAssets() {
    SDL_ShowCursor(0);
    loadFontSet();
    showStatus("Loading..", 0, 0);

    SDL_Surface *city = loadPictureOrFail(cityPath);
    if (city->w != 800 || city->h != 600) {
        int w = city->w;
        int h = city->h;
        SDL_FreeSurface(city);
        failLoading(cityPath, "the city picture is %dx%d pixels; it must be 800x600", w, h);
    }
    game.cityMap = convertToScreen(city, cityPath);

    // Frames 0 to 33 of 32x32 pixels are drawn from one column of cells.
    SDL_Surface *sprites = loadPictureOrFail(spritePath);
    if (sprites->w < 32 || sprites->h < 1088) {
        int w = sprites->w;
        int h = sprites->h;
        SDL_FreeSurface(sprites);
        failLoading(spritePath, "the sprite sheet is %dx%d pixels; it must be at least 32 wide and 1088 high", w, h);
    }
    game.spriteSheet = convertToScreen(sprites, spritePath);

    // The AI map is read byte by byte as palette indices, never converted.
    game.aiMap = loadPictureOrFail(aiMapPath);
    int bits = game.aiMap->format->BitsPerPixel;
    if (bits != 8 || game.aiMap->w != 800 || game.aiMap->h != 600) {
        failLoading(aiMapPath, "the AI map must be an 8-bit picture of 800x600 pixels, not %d-bit %dx%d", bits,
                    game.aiMap->w, game.aiMap->h);
    }
    // The graph and the agents trust the map's points; a map that breaks
    // what they rely on would hang or crash them later.
    char report[512];
    if (validateAiMap(game.aiMap, report, sizeof report, false) != 0) {
        firstLine(report);
        failLoading(aiMapPath, "%s", report);
    }
    buildNavGraph();

    // Zeroed, so a slot's fields that a spawn leaves alone (a pedestrian's
    // target, a walker's timer) hold the same values on every run and machine.
    game.agents = new Agent[agentSlots]();
    game.agentCapacity = agentSlots;

    Uint32 zoomInBytes;
    Uint32 zoomOutBytes;
    Uint32 shotBytes;
    loadClip(zoomInPath, &game.zoomInClip, &zoomInBytes);
    loadClip(zoomOutPath, &game.zoomOutClip, &zoomOutBytes);
    loadClip(shotPath, &game.shotClip, &shotBytes);
    // The mixer counts 16-bit values, not bytes.
    game.zoomInClip.length = static_cast<int>(zoomInBytes / 2);
    game.zoomOutClip.length = static_cast<int>(zoomOutBytes / 2);
    game.shotClip.length = static_cast<int>(shotBytes / 2);

    // Every clip is in place before the callback first runs.
    SDL_PauseAudio(0);
    // The first game is prepared behind the logo and the "Loading.." bar.
    startNewGame();
}

void showTitleScreen() {
    SDL_Surface *logo = loadPictureOrFail(logoPath);
    SDL_BlitSurface(logo, nullptr, game.screen, nullptr);
    presentScreen(0);

    loadAssets();

    // The logo covers the status bar again. The white prompt lies one pixel
    // up and left of its black copy, which is its shadow; the version suffix
    // exists only in the black copy, on purpose.
    SDL_BlitSurface(logo, nullptr, game.screen, nullptr);
    drawText(2, 2, Black, "Push a button to start! (v1.1)");
    drawText(1, 1, White, "Push a button to start!");
    presentScreen(0);
    uint32_t start = ticksNow();

    bool starting = false;
    SDL_Event event;
    while (!starting) {
        pauseFor(10);
        // The whole queue is examined even after a start was noted, so an
        // exit input queued behind the start still leaves the program.
        while (pollInput(&event)) {
            switch (event.type) {
            case SDL_JOYBUTTONUP:
                if (event.jbutton.button == 8 || event.jbutton.button == 9) exit(0);
                // Releases in the first half second are ignored: they belong
                // to whatever the player was doing when the screen appeared.
                if (ticksNow() - start > 500) starting = true;
                break;
            case SDL_KEYUP: {
                int sym = event.key.keysym.sym;
                if (sym == SDLK_x || sym == SDLK_ESCAPE || sym == SDLK_z) exit(0);
                if (ticksNow() - start > 500) starting = true;
                break;
            }
            case SDL_QUIT:
                exit(0);
            default:
                break; // presses and everything else
            }
        }
    }
    SDL_FreeSurface(logo);
}
