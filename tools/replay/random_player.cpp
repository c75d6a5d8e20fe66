// A seeded player that plays like a person, on a virtual clock, for the headless runner.
//
// It presses and releases in human rhythms: pans held for a while (two keys
// at once for a diagonal), zoom taps both ways, shots, volume steps, and now
// and then it leaves its post; after the verdict it waits, then starts again.
// Everything it does comes from its own generator, never the game's rand.
#include "random_player.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "play/camera.h"
#include "play/control_codes.h"
#include "floor/game_state.h"
#include "record/run_report.h"

namespace {

enum Screen { TitleScreen, Playing, VerdictScreen };

struct Planned {
    uint32_t due;    // virtual time at which it may be taken
    uint64_t order;  // ties keep the planning order
    SDL_Event event;
};

struct Player {
    RandomPlayerSettings settings;
    uint64_t rng = 0;
    uint32_t now = 0;
    bool sawPlay = false;
    Screen planFor = TitleScreen;
    std::vector<Planned> plan;
    uint64_t planned = 0;
    bool quitSent = false;
    uint32_t idleUntil = 0; // no new action before this while playing
    // Aiming: the slot and kind of the figure being brought under the
    // crosshair, and when the player gives up.
    int aimSlot = -1;
    int32_t aimKind = Free;
    uint32_t aimUntil = 0;
};

Player player;

uint64_t nextRandom() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (player.rng += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A whole number from lo to hi inclusive.
uint32_t between(uint32_t lo, uint32_t hi) { return lo + static_cast<uint32_t>(nextRandom() % (hi - lo + 1)); }

template <size_t N> int pick(const int (&choices)[N]) { return choices[nextRandom() % N]; }

// Controls by what they do; negative entries are joystick buttons (-1 - n).
const int panKeys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, -1 - 0, -1 - 2, -1 - 4, -1 - 6, -1 - 1, -1 - 3, -1 - 5, -1 - 7};
const int zoomInKeys[] = {SDLK_a, SDLK_a, SDLK_CLEAR, -1 - 12};
const int zoomOutKeys[] = {SDLK_s, SDLK_s, -1 - 14};
const int shootKeys[] = {SDLK_SPACE, SDLK_SPACE, SDLK_RETURN, SDLK_d, SDLK_e, SDLK_q, SDLK_w, -1 - 10, -1 - 11, -1 - 13, -1 - 15};
const int volumeKeys[] = {-1 - 16, -1 - 17};
const int leaveKeys[] = {SDLK_x, SDLK_z, SDLK_ESCAPE, -1 - ButtonStart, -1 - ButtonSelect};
// Anything but an exit input starts a game from the title or the verdict.
const int startKeys[] = {SDLK_SPACE, SDLK_RETURN, SDLK_a, SDLK_s, SDLK_UP, SDLK_LEFT, -1 - 10, -1 - 13, -1 - 12};

void schedule(uint32_t due, int control, bool press) {
    Planned p;
    p.due = due;
    p.order = player.planned++;
    SDL_Event &e = p.event;
    e = SDL_Event{};
    if (control >= 0) {
        e.type = press ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = press ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(control);
    } else {
        e.type = press ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.state = press ? SDL_PRESSED : SDL_RELEASED;
        e.jbutton.button = static_cast<Uint8>(-1 - control);
    }
    player.plan.push_back(p);
}

// A press at `at` held for `holdMs`.
void tap(uint32_t at, int control, uint32_t holdMs) {
    schedule(at, control, true);
    schedule(at + holdMs, control, false);
}

// One of `keys`, held for lo to hi ms. Every draw of the player's generator
// is a statement of its own: C++ leaves the order in which a call's arguments
// are worked out to the compiler, and x86-64 and ARM compilers choose
// differently, which would make one seed play two games.
template <size_t N> void tapFor(uint32_t at, const int (&keys)[N], uint32_t lo, uint32_t hi) {
    uint32_t hold = between(lo, hi);
    tap(at, pick(keys), hold);
}

bool pressesPending() {
    for (const Planned &p : player.plan) {
        if (p.event.type == SDL_KEYDOWN || p.event.type == SDL_JOYBUTTONDOWN) return true;
    }
    return false;
}

// Aiming, the way a person does it: hold the arrows toward the figure, let
// go early enough for the pan to glide to a stop, and fire once the swaying
// crosshair lies on it.
const int aimArrows[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
const uint32_t aimFlags[4] = {PanLeft, PanRight, PanUp, PanDown};

// False when there is nothing of the chosen kind to aim at.
bool startAiming() {
    // Mostly threats, some pedestrians by mistake, a VIP very rarely.
    uint32_t roll = between(0, 99);
    int32_t kind = roll < 65 ? Threat : roll < 95 ? Pedestrian : Vip;
    CrosshairPoint c = crosshairPosition();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < game.agentCapacity; i++) {
        const Agent &a = game.agents[i];
        if (a.kind != kind) continue;
        float d = (a.x - c.x) * (a.x - c.x) + (a.y - c.y) * (a.y - c.y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0) return false;
    player.aimSlot = best;
    player.aimKind = kind;
    player.aimUntil = player.now + between(4000, 12000);
    return true;
}

// A key event for an arrow held or let go while aiming.
void arrowEvent(SDL_Event *event, int arrow, bool press) {
    *event = SDL_Event{};
    event->type = press ? SDL_KEYDOWN : SDL_KEYUP;
    event->key.state = press ? SDL_PRESSED : SDL_RELEASED;
    event->key.keysym.sym = static_cast<SDLKey>(aimArrows[arrow]);
}

// The next event of an aim in progress, or 0 when nothing is to be done now.
int aimStep(SDL_Event *event) {
    const Agent &target = game.agents[player.aimSlot];
    bool over = target.kind != player.aimKind || static_cast<int32_t>(player.now - player.aimUntil) >= 0;
    bool want[4] = {};
    bool onTarget = false;
    if (!over) {
        CrosshairPoint c = crosshairPosition();
        float dx = target.x - c.x;
        float dy = target.y - c.y;
        // A released pan glides about twenty ticks of its speed further.
        float glideX = 20.0f * game.panVelocityX * game.zoom;
        float glideY = 20.0f * game.panVelocityY * game.zoom;
        float near = 2.0f * game.zoom;
        want[0] = dx - glideX < -near;
        want[1] = dx - glideX > near;
        want[2] = dy - glideY < -near;
        want[3] = dy - glideY > near;
        onTarget = dx > -0.9f && dx < 0.9f && dy > -0.9f && dy < 0.9f;
    }
    // What is held is read from the game's own controls, so a direction
    // still held from before is let go the same way.
    for (int arrow = 0; arrow < 4; arrow++) {
        if ((game.inputFlags & aimFlags[arrow]) && !want[arrow]) {
            arrowEvent(event, arrow, false);
            return 1;
        }
    }
    for (int arrow = 0; arrow < 4; arrow++) {
        if (!(game.inputFlags & aimFlags[arrow]) && want[arrow]) {
            arrowEvent(event, arrow, true);
            return 1;
        }
    }
    if (over) {
        player.aimSlot = -1;
        return 0;
    }
    if (onTarget && game.shotCooldown == 0) {
        // The press fires at once; its release follows a moment later.
        uint32_t hold = between(40, 160);
        tap(player.now, pick(shootKeys), hold);
        player.aimSlot = -1;
    }
    return 0;
}

// The next thing a person at the scope would do, starting a moment from now.
void planPlay() {
    uint32_t at = player.now + between(60, 1200);
    uint32_t roll = between(0, 999);
    if (!player.settings.shoots && roll >= 500 && roll < 960) roll = between(0, 499);
    if (roll < 300) {
        int first = pick(panKeys);
        uint32_t hold = between(120, 2200);
        tap(at, first, hold);
        // Sometimes a second direction joins in for a diagonal.
        if (first >= 0 && between(0, 3) == 0) {
            uint32_t secondHold = between(100, hold);
            int second = pick(panKeys);
            tap(at + between(0, 200), second, secondHold);
        }
    } else if (roll < 400) {
        tapFor(at, zoomInKeys, 50, 300);
    } else if (roll < 500) {
        tapFor(at, zoomOutKeys, 50, 300);
    } else if (roll < 900) {
        // Mostly a figure is brought under the crosshair first; sometimes
        // the shot goes off wherever the crosshair is.
        if (between(0, 9) < 6 && startAiming()) return;
        tapFor(at, shootKeys, 40, 260);
    } else if (roll < 950) {
        tapFor(at, volumeKeys, 50, 200);
    } else if (roll < 957) {
        tapFor(at, leaveKeys, 80, 300);
    } else {
        // Just watching for a while.
        player.idleUntil = at + between(500, 4000);
    }
}

void planStart() {
    // Looks at the screen a while, then a key or button goes down and up.
    uint32_t hold = between(60, 250);
    int key = pick(startKeys);
    tap(player.now + between(700, 3000), key, hold);
}

Screen currentScreen() {
    if (!player.sawPlay) return TitleScreen;
    return game.gameRunning ? Playing : VerdictScreen;
}

int pollPlayer(SDL_Event *event) {
    if (player.quitSent) return 0;
    if (player.settings.gameTimeMs > 0 && runFigures().gameTimeMs >= player.settings.gameTimeMs) {
        // Time is up: the game leaves the way a closed window makes it leave.
        player.quitSent = true;
        *event = SDL_Event{};
        event->type = SDL_QUIT;
        return 1;
    }
    Screen screen = currentScreen();
    if (screen != player.planFor) {
        // What was planned for another screen is forgotten: the verdict resets
        // the held controls, and nothing may fall onto a screen by accident.
        player.plan.clear();
        player.planFor = screen;
        player.aimSlot = -1;
    }
    if (screen == Playing) {
        if (player.aimSlot >= 0 && aimStep(event)) return 1;
        if (player.aimSlot < 0 && !pressesPending() && static_cast<int32_t>(player.now - player.idleUntil) >= 0) planPlay();
    } else if (player.plan.empty()) {
        planStart();
    }
    auto first = std::min_element(player.plan.begin(), player.plan.end(), [](const Planned &a, const Planned &b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (first == player.plan.end() || static_cast<int32_t>(first->due - player.now) > 0) return 0;
    *event = first->event;
    player.plan.erase(first);
    return 1;
}

Uint32 playerTicks() { return player.now; }

void playerPause(Uint32 ms) { player.now += ms; }

void playerSawPresent(int playFrame) {
    if (!playFrame) return;
    player.sawPlay = true;
    player.now += player.settings.frameMs;
}

} // namespace

void startRandomPlayer(const RandomPlayerSettings &settings) {
    player = Player{};
    player.settings = settings;
    player.rng = settings.seed;
    // Where the clock starts seeds the game's rand: let the seed choose it.
    player.now = 100 + static_cast<uint32_t>(nextRandom() % 900);
    game.tickSource = playerTicks;
    game.eventSource = pollPlayer;
    game.pauseSource = playerPause;
    game.presentObserver = playerSawPresent;
}
