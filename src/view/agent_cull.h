// Agents certainly outside the drawn area, told apart by integer comparisons of their position's bits.
#pragma once

// True exactly when drawAgent's on-screen test fails for an agent at city
// (x, y) with box half-side h in the current view: the steady screen position
// (sx, sy) lies outside -h < sx < 320 + 3h, -h < sy < 240 + 3h. False when the
// position is NaN, or the view is one the bounds cannot be found for (a zoom
// that is not finite and positive, a camera that is not finite): the full test
// then decides.
bool outsideDrawnArea(float x, float y, int h);
