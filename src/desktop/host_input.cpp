// The host's keys and the pause, under the journal's recorder: none of them reaches the game.
#include "desktop/host_input.h"

#include <cstdint>

#include "desktop/host_settings.h"
#include "desktop/presentation.h"
#include "desktop/screenshot.h"
#include "floor/game_state.h"

namespace {

HostInputOptions options;
bool started = false;
int (*innerEvents)(SDL_Event *event) = nullptr;
Uint32 (*innerTicks)(void) = nullptr;
// Real milliseconds the game stood still, taken off every clock reading it makes.
Uint32 pausedTotal = 0;

// What the game has seen go down and not yet up: a release that comes while
// paused is held back and given after the pause, so no control stays held.
const int keySlots = 512;
const int buttonSlots = 256;
bool keyDownInGame[keySlots] = {};
bool buttonDownInGame[buttonSlots] = {};
// Presses the host took (its own keys, the press that ended a pause): their
// releases are the host's too.
bool keyTaken[keySlots] = {};
bool buttonTaken[buttonSlots] = {};

// Releases held back through a pause and a quit that ended one, given first.
const int heldCapacity = 64;
SDL_Event held[heldCapacity];
int heldCount = 0;
int heldNext = 0;

int keySlot(const SDL_Event &event) {
    int sym = static_cast<int>(event.key.keysym.sym);
    return sym >= 0 && sym < keySlots ? sym : -1;
}

void holdBack(const SDL_Event &event) {
    if (heldCount < heldCapacity) held[heldCount++] = event;
}

// Notes what the game is given, to know which releases it still waits for.
void noteGiven(const SDL_Event &event) {
    int slot;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        slot = keySlot(event);
        if (slot >= 0) keyDownInGame[slot] = event.type == SDL_KEYDOWN;
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        buttonDownInGame[event.jbutton.button] = event.type == SDL_JOYBUTTONDOWN;
        break;
    default:
        break;
    }
}

bool isFullscreenKey(const SDL_Event &event) {
    const int sym = static_cast<int>(event.key.keysym.sym);
    if (sym == SDLK_F11) return true;
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
}

bool isPauseKey(const SDL_Event &event) {
    const int sym = static_cast<int>(event.key.keysym.sym);
    return sym == SDLK_PAUSE || sym == SDLK_p;
}

void switchFullscreen() {
    if (toggleFullscreen()) rememberFullscreen(windowIsFullscreen());
}

void resized(const SDL_Event &event) {
    int scale = resizeWindow(event.resize.w, event.resize.h);
    if (scale > 0) rememberScale(scale);
}

// A host key pressed: full screen and the screenshot; true when it was one.
bool hostKeyDown(const SDL_Event &event) {
    if (isFullscreenKey(event)) {
        switchFullscreen();
        return true;
    }
    if (event.key.keysym.sym == SDLK_F12) {
        saveScreenshot(game.screen);
        return true;
    }
    return false;
}

// The game stands still until any key or button goes down, the window is
// closed or a quit signal comes (the layer below turns it into SDL_QUIT).
void pause() {
    Uint32 began = innerTicks();
    if (game.audioSpec != nullptr) SDL_PauseAudio(1);
    showPausedSign(true);
    bool paused = true;
    while (paused) {
        SDL_Event event;
        while (paused && innerEvents(&event)) {
            int slot;
            switch (event.type) {
            case SDL_KEYDOWN:
                slot = keySlot(event);
                if (slot >= 0) keyTaken[slot] = true;
                // Full screen and the screenshot work while paused; any other key resumes.
                if (!hostKeyDown(event)) paused = false;
                break;
            case SDL_KEYUP:
                slot = keySlot(event);
                if (slot >= 0 && keyTaken[slot]) {
                    keyTaken[slot] = false;
                } else if (slot >= 0 && keyDownInGame[slot]) {
                    holdBack(event);
                }
                break;
            case SDL_JOYBUTTONDOWN:
                buttonTaken[event.jbutton.button] = true;
                paused = false;
                break;
            case SDL_JOYBUTTONUP:
                if (buttonTaken[event.jbutton.button]) {
                    buttonTaken[event.jbutton.button] = false;
                } else if (buttonDownInGame[event.jbutton.button]) {
                    holdBack(event);
                }
                break;
            case SDL_VIDEORESIZE:
                resized(event);
                break;
            case SDL_VIDEOEXPOSE:
                showAgain();
                break;
            case SDL_QUIT:
                holdBack(event);
                paused = false;
                break;
            default:
                break; // the pad's motion, the mouse, focus: nothing to a paused game
            }
        }
        if (paused) SDL_Delay(10);
    }
    showPausedSign(false);
    if (game.audioSpec != nullptr) SDL_PauseAudio(0);
    pausedTotal += innerTicks() - began;
}

// Whether the host takes `event` (running the pause when it asks for one).
bool takenByHost(const SDL_Event &event) {
    int slot;
    switch (event.type) {
    case SDL_KEYDOWN:
        if (isPauseKey(event)) {
            slot = keySlot(event);
            if (slot >= 0) keyTaken[slot] = true;
            pause();
            return true;
        }
        if (!hostKeyDown(event)) return false;
        slot = keySlot(event);
        if (slot >= 0) keyTaken[slot] = true;
        return true;
    case SDL_KEYUP:
        slot = keySlot(event);
        if (slot < 0 || !keyTaken[slot]) return false;
        keyTaken[slot] = false;
        return true;
    case SDL_JOYBUTTONUP:
        if (!buttonTaken[event.jbutton.button]) return false;
        buttonTaken[event.jbutton.button] = false;
        return true;
    case SDL_VIDEORESIZE:
        resized(event);
        return true;
    case SDL_ACTIVEEVENT:
        // Focus lost, or the window minimised: the game waits for the player.
        if (options.pauseOnFocusLoss && event.active.gain == 0 &&
            (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0)
            pause();
        return true;
    default:
        return false;
    }
}

int hostEvents(SDL_Event *event) {
    SDL_Event next;
    for (;;) {
        if (heldNext < heldCount) {
            next = held[heldNext++];
            if (heldNext == heldCount) heldNext = heldCount = 0;
        } else if (!innerEvents(&next)) {
            return 0;
        } else if (takenByHost(next)) {
            continue;
        }
        noteGiven(next);
        if (event != nullptr) *event = next;
        return 1;
    }
}

Uint32 hostTicks() { return innerTicks() - pausedTotal; }

} // namespace

void startHostInput(const HostInputOptions &chosen) {
    options = chosen;
    innerEvents = game.eventSource;
    innerTicks = game.tickSource;
    pausedTotal = 0;
    heldCount = heldNext = 0;
    for (bool &b : keyDownInGame) b = false;
    for (bool &b : buttonDownInGame) b = false;
    for (bool &b : keyTaken) b = false;
    for (bool &b : buttonTaken) b = false;
    game.eventSource = hostEvents;
    game.tickSource = hostTicks;
    started = true;
}

void enableHostEvents() {
    // Only for a game that reads them: without the host (a replay) they
    // would wait in SDL's queue for nobody.
    if (!started) return;
    SDL_EventState(SDL_ACTIVEEVENT, SDL_ENABLE);
    SDL_EventState(SDL_VIDEORESIZE, SDL_ENABLE);
}
