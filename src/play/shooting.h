// Resolving a shot at the crosshair point.
#pragma once

void fireShot();
