// SDL 1.2's own records and numbers (events, key codes, rectangles) under SDL12 names, beside SDL2's.
#pragma once

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_joystick.h>
#include <SDL2/SDL_stdinc.h>
#include <SDL2/SDL_surface.h>

// 1.2's rectangle: 16-bit fields, so a value the game casts keeps its cast.
typedef struct SDL12_Rect {
    Sint16 x, y;
    Uint16 w, h;
} SDL12_Rect;

// Event types: the numbers 1.2 programs (and the game's journals) use.
enum {
    SDL12_NOEVENT = 0,
    SDL12_ACTIVEEVENT = 1,
    SDL12_KEYDOWN = 2,
    SDL12_KEYUP = 3,
    SDL12_MOUSEMOTION = 4,
    SDL12_MOUSEBUTTONDOWN = 5,
    SDL12_MOUSEBUTTONUP = 6,
    SDL12_JOYAXISMOTION = 7,
    SDL12_JOYBALLMOTION = 8,
    SDL12_JOYHATMOTION = 9,
    SDL12_JOYBUTTONDOWN = 10,
    SDL12_JOYBUTTONUP = 11,
    SDL12_QUIT = 12,
    SDL12_SYSWMEVENT = 13,
    SDL12_VIDEORESIZE = 16,
    SDL12_VIDEOEXPOSE = 17,
    SDL12_USEREVENT = 24,
    SDL12_NUMEVENTS = 32,
};

// Key codes: printable keys are their lower-case ASCII codes, as in SDL2;
// the others have 1.2's own numbers.
typedef int SDL12Key;
typedef int SDL12Mod;
enum {
    SDL12K_UNKNOWN = 0,
    SDL12K_BACKSPACE = 8,
    SDL12K_TAB = 9,
    SDL12K_CLEAR = 12,
    SDL12K_RETURN = 13,
    SDL12K_PAUSE = 19,
    SDL12K_ESCAPE = 27,
    SDL12K_SPACE = 32,
    SDL12K_PLUS = 43,
    SDL12K_MINUS = 45,
    SDL12K_EQUALS = 61,
    SDL12K_DELETE = 127,
    SDL12K_KP0 = 256, // to KP9 = 265
    SDL12K_KP_PERIOD = 266,
    SDL12K_KP_DIVIDE = 267,
    SDL12K_KP_MULTIPLY = 268,
    SDL12K_KP_MINUS = 269,
    SDL12K_KP_PLUS = 270,
    SDL12K_KP_ENTER = 271,
    SDL12K_LAST = 323, // one past the last key 1.2 names
    SDL12K_KP_EQUALS = 272,
    SDL12K_UP = 273,
    SDL12K_DOWN = 274,
    SDL12K_RIGHT = 275,
    SDL12K_LEFT = 276,
    SDL12K_INSERT = 277,
    SDL12K_HOME = 278,
    SDL12K_END = 279,
    SDL12K_PAGEUP = 280,
    SDL12K_PAGEDOWN = 281,
    SDL12K_F1 = 282, // to F15 = 296
    SDL12K_NUMLOCK = 300,
    SDL12K_CAPSLOCK = 301,
    SDL12K_SCROLLOCK = 302,
    SDL12K_RSHIFT = 303,
    SDL12K_LSHIFT = 304,
    SDL12K_RCTRL = 305,
    SDL12K_LCTRL = 306,
    SDL12K_RALT = 307,
    SDL12K_LALT = 308,
    SDL12K_RMETA = 309,
    SDL12K_LMETA = 310,
    SDL12K_LSUPER = 311,
    SDL12K_RSUPER = 312,
    SDL12K_MODE = 313,
    SDL12K_HELP = 315,
    SDL12K_PRINT = 316,
    SDL12K_SYSREQ = 317,
    SDL12K_MENU = 319,
    SDL12K_POWER = 320,
    SDL12K_UNDO = 322,
};

typedef struct SDL12_keysym {
    Uint8 scancode;
    SDL12Key sym;
    SDL12Mod mod;
    Uint16 unicode;
} SDL12_keysym;

typedef struct SDL12_ActiveEvent { Uint8 type, gain, state; } SDL12_ActiveEvent;
typedef struct SDL12_KeyboardEvent { Uint8 type, which, state; SDL12_keysym keysym; } SDL12_KeyboardEvent;
typedef struct SDL12_MouseMotionEvent { Uint8 type, which, state; Uint16 x, y; Sint16 xrel, yrel; } SDL12_MouseMotionEvent;
typedef struct SDL12_MouseButtonEvent { Uint8 type, which, button, state; Uint16 x, y; } SDL12_MouseButtonEvent;
typedef struct SDL12_JoyAxisEvent { Uint8 type, which, axis; Sint16 value; } SDL12_JoyAxisEvent;
typedef struct SDL12_JoyBallEvent { Uint8 type, which, ball; Sint16 xrel, yrel; } SDL12_JoyBallEvent;
typedef struct SDL12_JoyHatEvent { Uint8 type, which, hat, value; } SDL12_JoyHatEvent;
typedef struct SDL12_JoyButtonEvent { Uint8 type, which, button, state; } SDL12_JoyButtonEvent;
typedef struct SDL12_ResizeEvent { Uint8 type; int w, h; } SDL12_ResizeEvent;
typedef struct SDL12_UserEvent { Uint8 type; int code; void *data1, *data2; } SDL12_UserEvent;

typedef union SDL12_Event {
    Uint8 type;
    SDL12_ActiveEvent active;
    SDL12_KeyboardEvent key;
    SDL12_MouseMotionEvent motion;
    SDL12_MouseButtonEvent button;
    SDL12_JoyAxisEvent jaxis;
    SDL12_JoyBallEvent jball;
    SDL12_JoyHatEvent jhat;
    SDL12_JoyButtonEvent jbutton;
    SDL12_ResizeEvent resize;
    SDL12_UserEvent user;
} SDL12_Event;

// 1.2's flag values where they differ from SDL2's.
enum {
    SDL12_SRCCOLORKEY = 0x00001000,
    SDL12_RLEACCEL = 0x00004000,
    SDL12_RESIZABLE = 0x00000010,
    SDL12_FULLSCREEN = (int)0x80000000,
};

// SDL_ACTIVEEVENT's state: what the window gained or lost.
enum {
    SDL12_APPMOUSEFOCUS = 0x01, // the pointer entered or left it
    SDL12_APPINPUTFOCUS = 0x02, // the keyboard's focus
    SDL12_APPACTIVE = 0x04,     // shown or minimised (in a browser: the tab shown or hidden)
};

// 1.2's description of the display: before the first mode set current_w and
// current_h are the desktop's size, after it the mode's.
typedef struct SDL12_VideoInfo {
    Uint32 hw_available : 1;
    Uint32 wm_available : 1;
    Uint32 UnusedBits1 : 6;
    Uint32 UnusedBits2 : 1;
    Uint32 blit_hw : 1;
    Uint32 blit_hw_CC : 1;
    Uint32 blit_hw_A : 1;
    Uint32 blit_sw : 1;
    Uint32 blit_sw_CC : 1;
    Uint32 blit_sw_A : 1;
    Uint32 blit_fill : 1;
    Uint32 UnusedBits3 : 16;
    Uint32 video_mem;
    SDL_PixelFormat *vfmt;
    int current_w;
    int current_h;
} SDL12_VideoInfo;

#ifdef __cplusplus
extern "C" {
#endif
SDL_Surface *SDL12_SetVideoMode(int width, int height, int bpp, Uint32 flags);
const SDL12_VideoInfo *SDL12_GetVideoInfo(void);
void SDL12_FreeSurface(SDL_Surface *surface);
void SDL12_UpdateRect(SDL_Surface *screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
char *SDL12_VideoDriverName(char *name, int size);
void SDL12_WM_SetCaption(const char *title, const char *icon);
void SDL12_WM_SetIcon(SDL_Surface *icon, Uint8 *mask);
int SDL12_SetColors(SDL_Surface *surface, SDL_Color *colors, int first, int count);
int SDL12_SetColorKey(SDL_Surface *surface, Uint32 flag, Uint32 key);
int SDL12_FillRect(SDL_Surface *surface, SDL12_Rect *rect, Uint32 colour);
int SDL12_BlitSurface(SDL_Surface *source, SDL12_Rect *sourceRect, SDL_Surface *dest, SDL12_Rect *destRect);
int SDL12_Init(Uint32 flags);
void SDL12_Quit(void);
int SDL12_InBrowser(void); // 0 under node
int SDL12_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained);
void SDL12_PauseAudio(int pause);
void SDL12_CloseAudio(void);
int SDL12_PollEvent(SDL12_Event *event);
Uint8 SDL12_EventState(Uint8 type, int state);
SDL_Joystick *SDL12_JoystickOpen(int index);
const char *SDL12_JoystickName(int index);
int SDL12_NumJoysticks(void);
int SDL12_JoystickNumButtons(SDL_Joystick *joystick);
int SDL12_JoystickNumAxes(SDL_Joystick *joystick);
int SDL12_JoystickNumHats(SDL_Joystick *joystick);
Uint8 SDL12_JoystickGetButton(SDL_Joystick *joystick, int button);
Sint16 SDL12_JoystickGetAxis(SDL_Joystick *joystick, int axis);
Uint8 SDL12_JoystickGetHat(SDL_Joystick *joystick, int hat);
void SDL12_JoystickUpdate(void);
void SDL12_QuitSubSystem(Uint32 flags);
#ifdef __cplusplus
}
#endif
