// Resolving a shot at the crosshair point.
#include "play/shooting.h"

#include <cstdint>

#include "floor/game_state.h"
#include "floor/rules.h"
#include "play/camera.h"

void fireShot() {
    // The kick shows in the next frame's sway. Wraps like the pan's +10.
    game.swayClock = static_cast<int>(static_cast<uint32_t>(game.swayClock) + 2048u);
    game.shotCooldown = ShotCooldownMs;

    // The marker's slot is chosen before anything is removed, so it never
    // takes the slot of an agent hit by this same shot.
    int markerSlot = -1;
    for (int i = 0; i < game.agentCapacity; i++) {
        if (game.agents[i].kind == Free) {
            markerSlot = i;
            game.agents[i].recentNext = 0;
            break;
        }
    }

    CrosshairPoint cross = crosshairPosition();

    // An open square two city pixels wide: everything inside is hit and scored.
    bool hit = false;
    bool vipHit = false;
    for (int i = 0; i < game.agentCapacity; i++) {
        Agent &agent = game.agents[i];
        if (agent.kind == Free) continue;
        if (!(cross.x - 1.0f < agent.x && agent.x < cross.x + 1.0f && cross.y - 1.0f < agent.y && agent.y < cross.y + 1.0f)) continue;
        switch (agent.kind) {
        case Threat:
            game.score += ThreatShotScore;
            game.threatCount--;
            game.threatsNeutralized++;
            break;
        case Vip:
            game.score += VipShotScore;
            game.vipCount--;
            vipHit = true;
            break;
        case Pedestrian:
            game.score += PedestrianShotScore;
            game.pedestriansWasted++;
            break;
        default: // markers cost and count nothing
            break;
        }
        agent.kind = Free;
        hit = true;
    }

    // The verdict, shown when the control returns, has the score with every
    // hit of this shot applied.
    if (vipHit) endGame(ShotVip);

    // With every slot taken there is nowhere to leave a marker; the shot's
    // other effects stand.
    if (markerSlot < 0) return;
    Agent &marker = game.agents[markerSlot];
    marker.x = cross.x;
    marker.y = cross.y;
    marker.timer = MarkerLifeSteps;
    marker.kind = hit ? HitMarker : MissMarker;
}
