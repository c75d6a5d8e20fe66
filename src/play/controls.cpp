// Keys and joystick buttons turned into the player's actions.
#include "play/controls.h"

#include "floor/game_state.h"
#include "floor/mixer.h"
#include "floor/rules.h"
#include "play/camera.h"
#include "play/control_codes.h"
#include "play/shooting.h"

namespace {

void holdFlag(uint32_t flag, int pressed) {
    if (pressed) {
        game.inputFlags |= flag;
    } else {
        game.inputFlags &= ~flag;
    }
}

// One zoom step per press: repeated presses without a release do nothing.
void zoomControl(uint32_t heldFlag, float delta, int pressed) {
    if (!pressed) {
        game.inputFlags &= ~heldFlag;
        return;
    }
    if (game.inputFlags & heldFlag) return;
    changeZoom(delta);
    game.inputFlags |= heldFlag;
}

// Fires on the press and again on the release: a control held past the
// cooldown shoots twice, a short press only once.
void shootControl() {
    if (game.shotCooldown != 0) return;
    requestSound(Shot);
    fireShot();
}

} // namespace

int handleControl(int code, int pressed) {
    switch (code) {
    case ButtonUp:
    case SDLK_UP:
        holdFlag(PanUp, pressed);
        break;
    case ButtonDown:
    case SDLK_DOWN:
        holdFlag(PanDown, pressed);
        break;
    case ButtonLeft:
    case SDLK_LEFT:
        holdFlag(PanLeft, pressed);
        break;
    case ButtonRight:
    case SDLK_RIGHT:
        holdFlag(PanRight, pressed);
        break;
    case ButtonUpLeft:
        holdFlag(PanUpLeft, pressed);
        break;
    case ButtonUpRight:
        holdFlag(PanUpRight, pressed);
        break;
    case ButtonDownLeft:
        holdFlag(PanDownLeft, pressed);
        break;
    case ButtonDownRight:
        holdFlag(PanDownRight, pressed);
        break;
    case ButtonA:
    case SDLK_a:
        zoomControl(ZoomInHeld, -ZoomStep, pressed);
        break;
    case ButtonX:
    case SDLK_s:
        zoomControl(ZoomOutHeld, ZoomStep, pressed);
        break;
    case ButtonL:
    case ButtonR:
    case ButtonB:
    case ButtonY:
    case SDLK_SPACE:
    case SDLK_d:
    case SDLK_e:
    case SDLK_q:
    case SDLK_w:
        shootControl();
        break;
    case ButtonVolUp:
    // A desktop keyboard has no volume buttons: + (on the = key of most
    // layouts, or the keypad's) and - step the volume like them.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        // Halving the divisor makes the sound louder.
        if (pressed && game.volumeDivisor.load() > LoudestVolumeDivisor) game.volumeDivisor.store(game.volumeDivisor.load() / 2);
        break;
    case ButtonVolDown:
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        if (pressed && game.volumeDivisor.load() < SoftestVolumeDivisor) game.volumeDivisor.store(game.volumeDivisor.load() * 2);
        break;
    default:
        // START and SELECT (8, 9) and every other code: their releases that
        // end the game are handled by the main loop.
        break;
    }
    return 0;
}
