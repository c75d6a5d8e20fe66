// Resolving a shot at the crosshair point.
// STAND-IN until shooting lands: a shot does nothing.
#include "play/shooting.h"

void fireShot() {}
