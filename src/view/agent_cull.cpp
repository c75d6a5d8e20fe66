// Agents certainly outside the drawn area, told apart by integer comparisons of their position's bits.
#include "view/agent_cull.h"

#include <cstdint>
#include <cstring>

#include "shell/game_state.h"
#include "shell/saturate.h"

// Without an FPU, the subtraction and division that give an agent's screen
// position are library calls, and a full crowd mostly lies off the screen.
// The screen position truncSat((p - origin) / zoom) never falls as p grows
// (each float operation rounds monotonically for a positive zoom), so the
// positions that pass one axis of the test form one run of floats. Its two
// ends are found once per view by bisection, with the very same float
// operations, and each agent is then placed against them as an integer.

namespace {

// Floats in the order of their values, as integers: -0 and +0 both map to 0.
int32_t orderKey(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return (bits >> 31) != 0 ? -static_cast<int32_t>(bits & 0x7fffffffu) : static_cast<int32_t>(bits);
}

float fromOrderKey(int64_t key) {
    uint32_t bits = key < 0 ? static_cast<uint32_t>(-key) | 0x80000000u : static_cast<uint32_t>(key);
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

bool isNaN(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7fffffffu) > 0x7f800000u;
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
struct AxisSpan {
    uint32_t cameraBits = 0;
    uint32_t offsetBits = 0;
    uint32_t zoomBits = 0;
    int h = -1;
    bool usable = false;
    int64_t lastBelow = 0;
    int64_t firstBeyond = 0;
};

uint32_t bitsOf(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

void findSpan(AxisSpan &span, float camera, float offset, float zoom, int h, int screenSize) {
    span.cameraBits = bitsOf(camera);
    span.offsetBits = bitsOf(offset);
    span.zoomBits = bitsOf(zoom);
    span.h = h;
    // As drawAgent groups it: the camera and the offset first.
    const float origin = camera + offset;
    span.usable = isFinite(origin) && isFinite(zoom) && zoom > 0.0f;
    if (!span.usable) return;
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
    span.lastBelow = yes;

    // The first key whose position is >= high; one past +infinity if none.
    int64_t before = -infinityKey - 1;
    int64_t from = infinityKey + 1;
    while (from - before > 1) {
        const int64_t mid = before + (from - before) / 2;
        if (position(mid) >= high) from = mid;
        else before = mid;
    }
    span.firstBeyond = from;
}

bool outside(const AxisSpan &span, float p) {
    if (!span.usable || isNaN(p)) return false;
    const int64_t key = orderKey(p);
    return key <= span.lastBelow || key >= span.firstBeyond;
}

AxisSpan spanX;
AxisSpan spanY;

} // namespace

bool outsideDrawnArea(float x, float y, int h) {
    const uint32_t zoomBits = bitsOf(game.zoom);
    if (bitsOf(game.cameraX) != spanX.cameraBits || bitsOf(game.viewOffsetX) != spanX.offsetBits ||
        zoomBits != spanX.zoomBits || h != spanX.h)
        findSpan(spanX, game.cameraX, game.viewOffsetX, game.zoom, h, 320);
    if (bitsOf(game.cameraY) != spanY.cameraBits || bitsOf(game.viewOffsetY) != spanY.offsetBits ||
        zoomBits != spanY.zoomBits || h != spanY.h)
        findSpan(spanY, game.cameraY, game.viewOffsetY, game.zoom, h, 240);
    return outside(spanX, x) || outside(spanY, y);
}
