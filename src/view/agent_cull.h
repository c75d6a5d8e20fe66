// Agents certainly outside the drawn area, told apart by integer comparisons of their position's bits.
#pragma once

#include <cstdint>
#include <cstring>

// One axis of the on-screen test for one view, as a run of position keys
// (a float's bits in the order of its value): keys from low to
// low + width - 1 may be on the screen, every other key is certainly off it
// unless the position is NaN.
struct CullAxis {
    int32_t low;
    uint32_t width;
};

struct CullBounds {
    CullAxis x;
    CullAxis y;
};

// The bounds of drawAgent's on-screen test for box half-side h in the view of
// camera + offset at zoom, found with the test's own float operations: the
// steady screen position (sx, sy) lies outside -h < sx < 320 + 3h,
// -h < sy < 240 + 3h. An axis whose view is one the bounds cannot be found
// for (a zoom that is not finite and positive, a camera that is not finite)
// culls nothing.
CullBounds findCullBounds(float cameraX, float offsetX, float cameraY, float offsetY, float zoom, int h);

// True exactly when the on-screen test fails along this axis, NaN aside (the
// full test then decides). A position inside is one subtraction and one
// unsigned comparison, as a key below low wraps far above any width.
inline bool outsideAxis(CullAxis axis, float p) {
    uint32_t bits;
    memcpy(&bits, &p, sizeof bits);
    const uint32_t magnitude = bits & 0x7fffffffu;
    const int32_t key = (bits >> 31) != 0 ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(bits);
    if (static_cast<uint32_t>(key) - static_cast<uint32_t>(axis.low) < axis.width) return false;
    return magnitude <= 0x7f800000u;
}

inline bool outsideBounds(const CullBounds &bounds, float x, float y) {
    return outsideAxis(bounds.x, x) || outsideAxis(bounds.y, y);
}

// True exactly when drawAgent's on-screen test fails for an agent at city
// (x, y) with box half-side h in the current view; false when the position
// is NaN or the view has no bounds. The bounds are found afresh: drawAgent
// keeps its own for the frame.
bool outsideDrawnArea(float x, float y, int h);
