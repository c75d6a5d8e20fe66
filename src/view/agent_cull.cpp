// Agents certainly outside the drawn area, told apart by integer comparisons of their position's bits.
#include "view/agent_cull.h"

#include <cstdint>
#include <cstring>

#include "floor/game_state.h"
#include "floor/saturate.h"

// Without an FPU, the subtraction and division that give an agent's screen
// position are library calls, and a full crowd mostly lies off the screen.
// The screen position truncSat((p - origin) / zoom) never falls as p grows
// (each float operation rounds monotonically for a positive zoom), so the
// positions that pass one axis of the test form one run of floats. Its two
// ends are found once per view by bisection, with the very same float
// operations, and each agent is then placed against them as an integer.

namespace {

float fromOrderKey(int64_t key) {
    uint32_t bits = key < 0 ? static_cast<uint32_t>(-key) | 0x80000000u : static_cast<uint32_t>(key);
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

bool isFinite(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7fffffffu) < 0x7f800000u;
}

const int64_t infinityKey = 0x7f800000;

// One axis of the test for one view: positions with keys up to lastBelow are
// at or left of (above) the screen's side, from firstBeyond on at or past the
// far side.
CullAxis findAxis(float camera, float offset, float zoom, int h, int screenSize) {
    // As drawAgent groups it: the camera and the offset first.
    const float origin = camera + offset;
    // Unusable: every key but the largest NaN's is inside, and that one is
    // told apart as NaN.
    if (!(isFinite(origin) && isFinite(zoom) && zoom > 0.0f)) return {INT32_MIN, UINT32_MAX};
    const int64_t low = -static_cast<int64_t>(h);
    const int64_t high = static_cast<int64_t>(screenSize) + 3 * static_cast<int64_t>(h);
    auto position = [&](int64_t key) { return static_cast<int64_t>(truncSat((fromOrderKey(key) - origin) / zoom)); };

    // The last key whose position is <= low; one below -infinity if none.
    int64_t yes = -infinityKey - 1;
    int64_t no = infinityKey + 1;
    while (no - yes > 1) {
        const int64_t mid = yes + (no - yes) / 2;
        if (position(mid) <= low) yes = mid;
        else no = mid;
    }
    const int64_t lastBelow = yes;

    // The first key whose position is >= high; one past +infinity if none.
    int64_t before = -infinityKey - 1;
    int64_t from = infinityKey + 1;
    while (from - before > 1) {
        const int64_t mid = before + (from - before) / 2;
        if (position(mid) >= high) from = mid;
        else before = mid;
    }
    const int64_t firstBeyond = from;

    // Keys strictly between: lastBelow + 1 is at least -infinity's key and
    // the run at most every key from -infinity to +infinity, so both fit.
    const int64_t width = firstBeyond > lastBelow ? firstBeyond - lastBelow - 1 : 0;
    return {static_cast<int32_t>(lastBelow + 1), static_cast<uint32_t>(width)};
}

} // namespace

CullBounds findCullBounds(float cameraX, float offsetX, float cameraY, float offsetY, float zoom, int h) {
    return {findAxis(cameraX, offsetX, zoom, h, 320), findAxis(cameraY, offsetY, zoom, h, 240)};
}

bool outsideDrawnArea(float x, float y, int h) {
    return outsideBounds(findCullBounds(game.cameraX, game.viewOffsetX, game.cameraY, game.viewOffsetY, game.zoom, h),
                         x, y);
}
