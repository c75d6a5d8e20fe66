// One frame of a running game and the per-tick spawn schedule.
#include "play/frame.h"

#include <cstdlib>

#include "floor/game_state.h"
#include "floor/rules.h"
#include "floor/saturate.h"
#include "play/camera.h"
#include "sim/agents.h"
#include "sim/steering.h"
#include "view/agent_draw.h"
#include "view/city_view.h"
#include "view/hud.h"
#include "view/view_origin.h"

namespace {

// Milliseconds from simClock to `now`, as a signed 32-bit difference.
int32_t msSinceSimClock(uint32_t now) { return static_cast<int32_t>(now - static_cast<uint32_t>(game.simClock)); }

} // namespace

void runFrame() {
    game.profiledAgent = nullptr;
    uint32_t now = ticksNow();
    game.frameCount++;

    // Whole ticks owed; the remainder is carried to the next frame.
    int32_t ticks = msSinceSimClock(now) / TickMs;

    // The cooldown runs on game time: it loses the 10 ms of every tick this
    // frame advances. (Taking off the time since simClock instead would take
    // the carried remainder off again in every frame, and a fast machine
    // would cut the 3000 ms short.)
    if (game.shotCooldown != 0 && ticks > 0) {
        game.shotCooldown -= TickMs * ticks; // ticks < 2^31 / TickMs: no overflow
        if (game.shotCooldown < 0) game.shotCooldown = 0;
    }

    updateCameraView();
    if (game.drawsPlay) {
        ViewOrigin origin = swayedCityOrigin();
        renderCityView(game.cityMap, origin.x, origin.y, game.zoom);
    }

    // Each slot takes all of this frame's steps, then is drawn, before the
    // next slot moves. Stepping moves agents only, never the camera or the
    // zoom, so the view the slots are drawn in is taken once.
    const SlotView &view = slotView();
    // The table is made once, at loading; a pointer stepped along, as the
    // web build's compiler would not make of the index by itself.
    Agent *const end = game.agents + game.agentCapacity;
    for (Agent *agent = game.agents; agent < end; agent++) {
        // A free slot has no step and draws nothing, and nothing has run
        // since the last slot's check of the game.
        if (agent->kind == Free) continue;
        for (int32_t s = 0; s < ticks; s++) stepAgent(agent);
        // A threat caught a VIP: the frame ends here with nothing more
        // stepped, drawn or presented, and the main loop shows the verdict.
        if (!game.gameRunning) return;
        drawAgentInView(view, agent);
    }

    drawHud();

    for (int32_t s = 0; s < ticks; s++) {
        stepCameraPan();
        runSpawnSchedule();
        game.simClock = static_cast<int32_t>(static_cast<uint32_t>(game.simClock) + static_cast<uint32_t>(TickMs));
    }

    presentScreen(1);
}

void runSpawnSchedule() {
    // Game time at this tick, before simClock advances.
    float g = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(game.simClock) - game.gameStartTicks));

    if (g >= game.nextVipSpawn) {
        // rand is drawn only when the count matches, and each spawn raises
        // vipCount, so at most one VIP comes per due time. With one or two
        // alive another one is rare: 8192 or 2048 chances in 2^31.
        if (game.vipCount == 2 && rand() < ThirdVipChance) spawnAgent(Vip);
        if (game.vipCount == 1 && rand() < SecondVipChance) spawnAgent(Vip);
        if (game.vipCount == 0) spawnAgent(Vip);
        game.nextVipSpawn = game.nextVipSpawn + static_cast<float>(truncSat(game.vipSpawnInterval));
    }

    // No limit on live threats: they pile up until shot.
    if (g >= game.nextThreatSpawn) {
        spawnAgent(Threat);
        game.nextThreatSpawn = game.nextThreatSpawn + static_cast<float>(truncSat(game.threatSpawnInterval));
    }

    // Every fourth tick, by the clock's own value rather than game time.
    if ((game.simClock / TickMs) % 4 == 0) game.threatSpawnInterval = game.threatSpawnInterval - 1.0f;
    if (game.threatSpawnInterval < ThreatIntervalFloorMs) game.threatSpawnInterval = ThreatIntervalFloorMs;
}
