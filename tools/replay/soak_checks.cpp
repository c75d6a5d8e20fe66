// The soak's checks: what must hold of the game state after every tick of a long run.
//
// They run at every present. In play that is after each frame, when every
// agent has taken the frame's steps and the camera its ticks; the soak plays
// at 10 ms a frame, so each frame is one tick. The title, loading and
// verdict screens are checked too: there a finished game's score may hold
// the penalty that ended it.
#include "soak_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "floor/game_state.h"
#include "sim/agents.h"
#include "sim/nav_graph.h"
#include "floor/rules.h"
#include "floor/process_exit.h"

namespace {

void (*nextObserver)(int playFrame) = nullptr;
SoakFigures figures = {};
bool crowding = false;
bool crowdedThisGame = false;
uint32_t crowdedGameStart = 0;

[[noreturn]] void breach(const char *format, double a, double b = 0) {
    char text[256];
    snprintf(text, sizeof text, format, a, b);
    int32_t gameMs = static_cast<int32_t>(static_cast<uint32_t>(game.simClock) - game.gameStartTicks);
    fprintf(stderr, "soak: after %llu ticks checked, at game time %d ms: %s\n",
            static_cast<unsigned long long>(figures.ticksChecked), static_cast<int>(gameMs), text);
    fflush(nullptr);
    exitProcess(3);
}

bool finite(float value) { return std::isfinite(value); }

void checkAgents() {
    int threats = 0;
    int vips = 0;
    int used = 0;
    for (int i = 0; i < game.agentCapacity; i++) {
        const Agent &agent = game.agents[i];
        if (agent.kind == Free) continue;
        used++;
        if (agent.kind < Threat || agent.kind > MissMarker) breach("slot %.0f holds kind %.0f", i, agent.kind);
        if (!finite(agent.x) || !finite(agent.y) || !finite(agent.vx) || !finite(agent.vy) || !finite(agent.speed))
            breach("slot %.0f has a position, velocity or speed that is not a finite number", i);
        if (agent.kind == Threat) threats++;
        if (agent.kind == Vip) vips++;
        if (agent.kind == Threat || agent.kind == Vip || agent.kind == Pedestrian) {
            if (agent.x < 0 || agent.x > MapWidth || agent.y < 0 || agent.y > MapHeight)
                breach("a walking agent stands off the map, at x %.3f y %.3f", agent.x, agent.y);
            if (agent.waypoint < -1 || agent.waypoint >= game.waypointCount)
                breach("slot %.0f walks toward waypoint %.0f, which does not exist", i, agent.waypoint);
        }
    }
    if (threats != game.threatCount) breach("threatCount is %.0f, the table holds %.0f threats", game.threatCount, threats);
    if (vips != game.vipCount) breach("vipCount is %.0f, the table holds %.0f VIPs", game.vipCount, vips);
    if (vips > 3) breach("%.0f VIPs alive at once", vips);
    if (threats > figures.peakThreats) figures.peakThreats = threats;
    if (used > figures.peakAgents) figures.peakAgents = used;
}

void checkControls() {
    if (game.shotCooldown < 0 || game.shotCooldown > 3000) breach("shotCooldown is %.0f", game.shotCooldown);
    int divisor = game.volumeDivisor.load();
    if (divisor < LoudestVolumeDivisor || divisor > SoftestVolumeDivisor) breach("volumeDivisor is %.0f", divisor);
    if (!finite(game.cameraX) || !finite(game.cameraY) || game.cameraX < CameraMinX || game.cameraX > CameraMaxX ||
        game.cameraY < CameraMinY || game.cameraY > CameraMaxY)
        breach("the camera is at %.3f, %.3f, outside its clamps", game.cameraX, game.cameraY);
}

// The score moves only by the written amounts: +5000 a VIP's safe trip,
// +1000 a threat shot, -100 a pedestrian shot, all counted in the
// statistics; and, ending a game, -10000 for a VIP caught or -100000 for
// each VIP shot.
void checkScore(bool verdictPossible) {
    int64_t counted = 5000ll * game.vipSafeTrips + 1000ll * game.threatsNeutralized - 100ll * game.pedestriansWasted;
    int64_t rest = static_cast<int64_t>(game.score) - counted;
    if (rest == 0) return;
    if (verdictPossible && (rest == -10000 || (rest < 0 && rest >= -300000 && rest % 100000 == 0))) return;
    breach("the score is %.0f, but its statistics account for %.0f", game.score, static_cast<double>(counted));
}

// Fills every free slot with a threat, once a game, after its first frame.
void crowd() {
    if (crowdedThisGame && crowdedGameStart == game.gameStartTicks) return;
    crowdedThisGame = true;
    crowdedGameStart = game.gameStartTicks;
    while (spawnAgent(Threat) >= 0) {
    }
}

void observe(int playFrame) {
    if (nextObserver != nullptr) nextObserver(playFrame);
    if (game.agents == nullptr) return; // the logo, before the data is loaded
    if (crowding && playFrame != 0 && game.gameRunning) crowd();
    checkAgents();
    checkControls();
    checkScore(!game.gameRunning);
    if (playFrame != 0) {
        figures.ticksChecked++;
    } else {
        figures.screensChecked++;
    }
}

} // namespace

void startSoakChecks(bool crowd) {
    crowding = crowd;
    nextObserver = game.presentObserver;
    game.presentObserver = observe;
}

SoakFigures soakFigures() { return figures; }
