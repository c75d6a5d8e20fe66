// The one global record of the game's run-time state and the plain records it holds.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "floor/rules.h"

// What occupies an agent slot.
enum AgentKind : int32_t {
    Free = -1,
    Threat = 0,
    Vip = 1,
    Pedestrian = 2,
    HitMarker = 3,
    MissMarker = 4,
};

// The class of a spawn point, from its AI-map value (2, 3 or 5).
enum SpawnClass : int32_t {
    ThreatSpawn = 0,
    VipPoint = 1,
    PedestrianSpawn = 2,
};

// The three clips; the request bit of an id is 1 << id.
enum SoundId : int32_t {
    ZoomOut = 1,
    ZoomIn = 2,
    Shot = 3,
};

// Why a game ended; NoVerdict while none is waiting to be shown.
enum GameOverReason : int32_t {
    NoVerdict = -1,
    LeftPost = 0,
    ShotVip = 1,
    VipKilled = 2,
};

// Indexes the FontSet: one copy of the font per ink colour.
enum TextColour : int32_t {
    Black = 0,
    White = 1,
    Green = 2,
    Yellow = 3,
    Red = 4,
};

// Held controls, kept in GameState::inputFlags.
enum InputFlags : uint32_t {
    PanLeft = 0x001,
    PanRight = 0x002,
    PanDown = 0x004,
    PanUp = 0x008,
    ZoomInHeld = 0x010,
    ZoomOutHeld = 0x020,
    PanUpLeft = 0x040,
    PanUpRight = 0x080,
    PanDownLeft = 0x100,
    PanDownRight = 0x200,
};

// One slot of the agent table: seventeen 32-bit words.
struct Agent {
    float x;            // column, city pixels
    float y;            // row, city pixels
    float vx;           // added to x at the end of every step
    float vy;           // added to y at the end of every step
    float speed;        // pixels per step; length of (vx, vy) while walking
    int32_t kind;       // AgentKind
    int32_t timer;      // markers: steps left
    int32_t target;     // Vip: destination spawn point; Threat: hunted VIP slot or -1
    int32_t waypoint;   // waypoint walked toward, or -1 when heading straight
    int32_t recent[7];  // ring of the last waypoints reached, -1 when unwritten
    int32_t recentNext; // next ring entry to write, 0..6
};
static_assert(sizeof(Agent) == 17 * 4, "an agent is seventeen 32-bit words");

// A node of the navigation graph.
struct Waypoint {
    int32_t x;              // pixel column
    int32_t y;              // pixel row
    int32_t *neighbours;    // waypoints this one sees, ascending
    int32_t neighbourCount; // entries in neighbours; may be 0
};

struct SpawnPoint {
    int32_t x;               // pixel column
    int32_t y;               // pixel row
    int32_t nearestWaypoint; // nearest waypoint it sees (Chebyshev, lowest index on ties)
    int32_t spawnClass;      // SpawnClass
};

// A loaded sound clip: interleaved stereo signed 16-bit at 44100 Hz.
struct SoundClip {
    int16_t *samples; // the clip's values
    int length;       // number of 16-bit values
};

struct MixerChannel {
    int16_t *samples; // clip being played, null when idle
    int length;       // values in that clip
    int position;     // next value to play
};

// SDL's update of an area of game.screen (SDL_UpdateRect), the usual showScreen.
void updateSdlScreen(int x, int y, int w, int h);

struct GameState {
    // Run control and clocks
    int gameRunning;          // 1 while a game is being played
    int32_t verdict = NoVerdict; // GameOverReason of the game just ended, until its screen is shown
    uint32_t gameStartTicks;  // tick count when the current game began
    int32_t simClock;         // tick count the simulation has reached
    int frameCount;           // frames since fpsStartTicks
    uint32_t fpsStartTicks;   // start of the frame-rate window

    // Score and statistics
    int32_t score;            // may go negative
    int threatsNeutralized;   // threats shot
    int pedestriansWasted;    // pedestrians shot
    int vipSafeTrips;         // VIPs that arrived
    int32_t shotCooldown;     // ms before the next shot; 0 = ready

    // Population and spawn schedule
    Agent *agents;              // the agent slots
    int agentCapacity;          // 1024 once loaded
    int threatCount;            // live threats
    int vipCount;               // live VIPs (never more than 3)
    float threatSpawnInterval;  // ms between threats, floor 3000
    float nextThreatSpawn;      // game time of the next threat
    float vipSpawnInterval;     // ms between VIP checks
    float nextVipSpawn;         // game time of the next VIP check

    // Navigation graph (built once)
    Waypoint *waypoints;      // graph nodes in scan order
    int waypointCount;        // entries in waypoints
    SpawnPoint *spawnPoints;  // all spawn points in scan order
    int spawnPointCount;      // entries in spawnPoints
    int threatPointCount;     // points of class ThreatSpawn
    int vipPointCount;        // points of class VipPoint
    int pedestrianPointCount; // points of class PedestrianSpawn

    // Camera and input
    uint32_t inputFlags = 0;   // held controls, InputFlags
    float cameraX = 0;         // pan position, city pixels
    float cameraY = 0;
    float panVelocityX = 0;    // smoothed pan velocity, screen pixels per tick
    float panVelocityY = 0;
    float zoom = 1.0f;         // city pixels per screen pixel, quantised
    float targetZoom = 1.0f;   // zoom before quantising
    float viewOffsetX = 0;     // keeps the zoomed view centred
    float viewOffsetY = 0;
    float swayX = 0;           // camera sway, city pixels
    float swayY = 0;
    int swayClock = 0;         // sway phase: +10 per tick, +2048 per shot

    // Display state
    Agent *profiledAgent;              // agent under the crosshair this frame, or null
    int lastVipCount = -1;             // vipCount as the HUD last saw it
    int lastThreatCount = -1;          // threatCount as the HUD last saw it
    uint32_t vipCountChangedAt;        // when the HUD last saw vipCount change
    uint32_t threatCountChangedAt;     // when the HUD last saw threatCount change
    // False for runs that want only the game's course (watchpost-replay
    // --no-draw): a frame of play then draws nothing, but still reads the
    // clock wherever its drawing would, since a journal holds every reading.
    bool drawsPlay = true;
    int32_t ditherOffsets[8] = {1024, 0, 2048, 3072, 3072, 2048, 0, 1024}; // city view sample pairs, 20.12

    // Loaded resources
    SDL_Surface *screen;      // the 320x240 16-bit display surface
    bool screenSeen = true;   // false when SDL's video driver shows nothing (see screenIsSeen)
    SDL_Surface *fonts[5];    // the FontSet, indexed by TextColour
    SDL_Surface *cityMap;     // city picture in the screen's format
    SDL_Surface *spriteSheet; // sprite frames in the screen's format
    SDL_Surface *aiMap;       // AI map, 8-bit as loaded

    // Sound
    SDL_AudioSpec *audioSpec;                // the accepted audio request
    uint32_t soundRequests;                  // pending request bits, under the audio lock
    std::atomic<int32_t> volumeDivisor{8};   // samples are divided by it: 2..64
    SoundClip zoomInClip;                    // data/camera_in.wav
    SoundClip zoomOutClip;                   // data/camera_out.wav
    SoundClip shotClip;                      // data/twang.wav
    MixerChannel zoomChannel;                // plays the zoom clips
    MixerChannel shotChannel;                // plays the shot clip

    // The game's only inputs: the millisecond clock and the event queue, and
    // the pause of the modal screens. SDL in the game; the journal's recorder
    // and player, the headless runner and the tests put their own here, so
    // every timed rule can be driven deterministically.
    Uint32 (*tickSource)(void) = SDL_GetTicks;
    int (*eventSource)(SDL_Event *event) = SDL_PollEvent;
    void (*pauseSource)(Uint32 ms) = SDL_Delay;
    // Told after every present of the whole screen; playFrame is 1 for a
    // frame of play, 0 for the title and game-over screens. Watches only.
    void (*presentObserver)(int playFrame) = nullptr;
    // Hands an area of the screen to the display: SDL's update of it here;
    // a desktop's window puts its own in (the picture scaled by a whole
    // factor, the pause sign over it). It only shows: it never changes the
    // screen's pixels, so the frames and their CRCs are the game's alone.
    void (*showScreen)(int x, int y, int w, int h) = updateSdlScreen;
};

extern GameState game;

// Milliseconds since SDL_Init, from game.tickSource.
inline uint32_t ticksNow() { return game.tickSource(); }
// The next queued event, from game.eventSource: 1 and the event, or 0.
inline int pollInput(SDL_Event *event) { return game.eventSource(event); }
// The modal screens' wait between looks at the queue, from game.pauseSource.
inline void pauseFor(Uint32 ms) { game.pauseSource(ms); }

// Shows the whole screen and tells the present observer, if any. Without a
// window to show it in, the screen is drawn and observed all the same (its
// CRC is the frame's), only not handed to SDL.
inline void presentScreen(int playFrame) {
    if (game.screenSeen) game.showScreen(0, 0, ScreenWidth, ScreenHeight);
    if (game.presentObserver != nullptr) game.presentObserver(playFrame);
}

// Ends the running game and records why. The simulation and the controls
// only decide; the main loop shows the verdict screen before it looks at
// anything else, which is the moment the verdict was reached.
inline void endGame(GameOverReason reason) {
    game.gameRunning = 0;
    game.verdict = reason;
}

// Whether what SDL's video driver shows can be seen: not under its dummy or
// offscreen driver (the headless runner, the soak, the tests), where handing
// the screen over would only copy it into a window nobody sees.
bool screenIsSeen();
