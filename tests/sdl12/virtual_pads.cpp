// SDL2's virtual joysticks for the layer's pad tests (virtual_pads.h); this file alone sees SDL2's names.
#include "virtual_pads.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace {

// One virtual pad is kept in two variables: attaching sets them, the setters act on the open
// handle, and detaching resets both, so it may run twice or after a failed attach. SDL's joystick
// subsystem must be up from attach to detach.
SDL_Joystick *pad = nullptr;
int padDevice = -1;

} // namespace

int attachVirtualPad(bool mapped) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 2;
    desc.nbuttons = 8;
    desc.nhats = 1;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x5678;
    desc.name = "Layer Test Pad";
    padDevice = SDL_JoystickAttachVirtualEx(&desc);
    if (padDevice < 0) return -1;
    if (mapped) {
        char guid[64];
        // SDL finds a mapping by GUID, so the line starts with this device's own, readable only
        // once it is attached.
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(padDevice), guid, sizeof guid);
        char mapping[512];
        // Hat directions are bits: h0.1 is up, 2 right, 4 down, 8 left.
        snprintf(mapping, sizeof mapping,
                 "%s,Layer Test Pad (mapped),a:b3,b:b2,x:b1,y:b0,back:b4,start:b5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,"
                 "dpright:h0.2,leftx:a0,lefty:a1,",
                 guid);
        if (SDL_GameControllerAddMapping(mapping) < 0) return -1;
    }
    // Opened here too, to press it: the layer opens it on its own.
    pad = SDL_JoystickOpen(padDevice);
    return pad != nullptr ? padDevice : -1;
}

// Values set here become state and events at SDL2's next joystick update, which polling runs.
void setVirtualButton(int button, bool down) { SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0); }
void setVirtualAxis(int axis, int value) { SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(value)); }
void setVirtualHat(int value) { SDL_JoystickSetVirtualHat(pad, 0, static_cast<Uint8>(value)); }

void detachVirtualPads() {
    if (pad != nullptr) SDL_JoystickClose(pad);
    pad = nullptr;
    if (padDevice >= 0) SDL_JoystickDetachVirtual(padDevice);
    padDevice = -1;
}
