// The SDL 1.2 interface the game is written against, for builds on SDL2 alone (the web's):
// SDL2's surfaces, sound, files and clock as they are, 1.2's video calls, rectangles, events
// and key codes on top (src/compat/sdl12/*.cpp). Debian's builds use the real SDL 1.2 instead.
#pragma once

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_error.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_rwops.h>
#include <SDL2/SDL_stdinc.h>
#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_timer.h>

#include "../sdl12_types.h"

// The desktop's SDL and C headers bring <unistd.h> along the way; this one
// does too, so a file that leans on that builds alike on every platform.
#include <unistd.h>

// SDL_Init's subsystem flags are the same numbers in both versions.
#define SDL_INIT_TIMER 0x00000001u
#define SDL_INIT_AUDIO 0x00000010u
#define SDL_INIT_VIDEO 0x00000020u
#define SDL_INIT_JOYSTICK 0x00000200u

#define SDL_Rect SDL12_Rect
#define SDL_Event SDL12_Event
#define SDL_keysym SDL12_keysym
#define SDL_JoyButtonEvent SDL12_JoyButtonEvent
#define SDL_JoyHatEvent SDL12_JoyHatEvent
#define SDL_JoyAxisEvent SDL12_JoyAxisEvent
#define SDLKey SDL12Key
#define SDLMod SDL12Mod

#undef SDL_BlitSurface
#define SDL_Init SDL12_Init
#define SDL_Quit SDL12_Quit
#define SDL_SetVideoMode SDL12_SetVideoMode
#define SDL_GetVideoInfo SDL12_GetVideoInfo
#define SDL_VideoInfo SDL12_VideoInfo
#define SDL_FreeSurface SDL12_FreeSurface
#define SDL_UpdateRect SDL12_UpdateRect
#define SDL_VideoDriverName SDL12_VideoDriverName
#define SDL_WM_SetCaption SDL12_WM_SetCaption
#define SDL_WM_SetIcon SDL12_WM_SetIcon
#define SDL_SetColors SDL12_SetColors
#define SDL_SetColorKey SDL12_SetColorKey
#define SDL_FillRect SDL12_FillRect
#define SDL_BlitSurface SDL12_BlitSurface
#define SDL_PollEvent SDL12_PollEvent
#define SDL_EventState SDL12_EventState
#define SDL_JoystickOpen SDL12_JoystickOpen
#define SDL_JoystickName SDL12_JoystickName
#define SDL_NumJoysticks SDL12_NumJoysticks
#define SDL_JoystickNumButtons SDL12_JoystickNumButtons
#define SDL_JoystickNumAxes SDL12_JoystickNumAxes
#define SDL_JoystickNumHats SDL12_JoystickNumHats
#define SDL_JoystickGetButton SDL12_JoystickGetButton
#define SDL_JoystickGetAxis SDL12_JoystickGetAxis
#define SDL_JoystickGetHat SDL12_JoystickGetHat
#define SDL_JoystickUpdate SDL12_JoystickUpdate
#define SDL_QuitSubSystem SDL12_QuitSubSystem
#define SDL_OpenAudio SDL12_OpenAudio
#define SDL_PauseAudio SDL12_PauseAudio
#define SDL_CloseAudio SDL12_CloseAudio

#define SDL_SRCCOLORKEY SDL12_SRCCOLORKEY
#undef SDL_RLEACCEL
#define SDL_RLEACCEL SDL12_RLEACCEL
#define SDL_FULLSCREEN SDL12_FULLSCREEN
#define SDL_RESIZABLE SDL12_RESIZABLE
#define SDL_RELEASED 0
#define SDL_PRESSED 1
#undef SDL_IGNORE
#define SDL_IGNORE 0
#undef SDL_DISABLE
#define SDL_DISABLE 0
#undef SDL_ENABLE
#define SDL_ENABLE 1

#define SDL_NOEVENT SDL12_NOEVENT
#define SDL_ACTIVEEVENT SDL12_ACTIVEEVENT
#define SDL_KEYDOWN SDL12_KEYDOWN
#define SDL_KEYUP SDL12_KEYUP
#define SDL_MOUSEMOTION SDL12_MOUSEMOTION
#define SDL_MOUSEBUTTONDOWN SDL12_MOUSEBUTTONDOWN
#define SDL_MOUSEBUTTONUP SDL12_MOUSEBUTTONUP
#define SDL_JOYAXISMOTION SDL12_JOYAXISMOTION
#define SDL_JOYBALLMOTION SDL12_JOYBALLMOTION
#define SDL_JOYHATMOTION SDL12_JOYHATMOTION
#define SDL_JOYBUTTONDOWN SDL12_JOYBUTTONDOWN
#define SDL_JOYBUTTONUP SDL12_JOYBUTTONUP
#define SDL_QUIT SDL12_QUIT
#define SDL_SYSWMEVENT SDL12_SYSWMEVENT
#define SDL_VIDEORESIZE SDL12_VIDEORESIZE
#define SDL_VIDEOEXPOSE SDL12_VIDEOEXPOSE
#define SDL_USEREVENT SDL12_USEREVENT
#define SDL_NUMEVENTS SDL12_NUMEVENTS

// The keys the game and its tools name; letters are their ASCII codes.
#define SDLK_CLEAR SDL12K_CLEAR
#define SDLK_LAST SDL12K_LAST
#define SDLK_RETURN SDL12K_RETURN
#define SDLK_ESCAPE SDL12K_ESCAPE
#define SDLK_SPACE SDL12K_SPACE
#define SDLK_PLUS SDL12K_PLUS
#define SDLK_MINUS SDL12K_MINUS
#define SDLK_EQUALS SDL12K_EQUALS
#define SDLK_KP_MINUS SDL12K_KP_MINUS
#define SDLK_KP_PLUS SDL12K_KP_PLUS
#define SDLK_UP SDL12K_UP
#define SDLK_DOWN SDL12K_DOWN
#define SDLK_RIGHT SDL12K_RIGHT
#define SDLK_LEFT SDL12K_LEFT
#define SDLK_a 'a'
#define SDLK_d 'd'
#define SDLK_e 'e'
#define SDLK_q 'q'
#define SDLK_s 's'
#define SDLK_w 'w'
#define SDLK_x 'x'
#define SDLK_z 'z'
// The desktop host's keys and what it reads of them.
#define SDLK_p 'p'
#define SDLK_PAUSE SDL12K_PAUSE
#define SDLK_KP_ENTER SDL12K_KP_ENTER
#define SDLK_F11 (SDL12K_F1 + 10)
#define SDLK_F12 (SDL12K_F1 + 11)
// SDL_ACTIVEEVENT's state bits, as 1.2 numbers them.
#define SDL_APPMOUSEFOCUS 0x01
#define SDL_APPINPUTFOCUS 0x02
#define SDL_APPACTIVE 0x04
