// The game's rules in numbers: the screen, the scores, the rifle, the spawn schedule, the zoom bands.
#pragma once

#include <cstdint>

// The handheld's screen, in pixels.
const int ScreenWidth = 320;
const int ScreenHeight = 240;
// The crosshair's pixel: the column and row the screen is centred on.
const int ScreenCentreX = ScreenWidth / 2;
const int ScreenCentreY = ScreenHeight / 2;

// One step of the simulation: every agent moves once per tick.
const int32_t TickMs = 10;

// The score table.
const int32_t ThreatShotScore = 1000;
const int32_t VipArrivedScore = 5000;
const int32_t PedestrianShotScore = -100;
const int32_t VipCaughtScore = -10000;
const int32_t VipShotScore = -100000;

// The rifle: after a shot it needs this long to cool down, and the shot
// leaves a marker that lives this many steps (plus one: the countdown frees
// the slot when the timer falls below 0).
const int32_t ShotCooldownMs = 3000;
const int32_t MarkerLifeSteps = 100;

// The spawn schedule, in milliseconds of game time. The threat interval
// shrinks by 1 every fourth tick down to its floor.
const float FirstVipDueMs = 2000.0f;
const float VipIntervalMs = 20000.0f;
const float FirstThreatDueMs = 3000.0f;
const float ThreatIntervalMs = 8000.0f;
const float ThreatIntervalFloorMs = 3000.0f;
// At most this many VIPs at once; with one or two alive, another comes only
// with these chances in 2^31 per due time.
const int MaxVips = 3;
const int SecondVipChance = 8192;
const int ThirdVipChance = 2048;
// The pedestrians that fill the city at the start of a game: this share of the agent table.
const float PedestrianShare = 0.75f;

// Walking: a VIP's destination is at least this far in a straight line; a
// walker has reached a point within ArrivalRadius; a threat running straight
// at its VIP catches it within CatchRadius.
const float VipTripMinDistance = 20.0f;
const float ArrivalRadius = 4.0f;
const float CatchRadius = 3.0f;

// Zoom: city pixels per screen pixel, between the closest and the widest
// view, in quarter steps; a press moves the target by ZoomStep. From
// FarZoom out (100x and wider) pedestrians are hidden and threats and VIPs
// show lines; from NearZoom in (400x and 2000x) everyone is drawn walking.
const float ClosestZoom = 0.05f;
const float WidestZoom = 1.75f;
const float ZoomStep = 0.3f;
const float FarZoom = 1.0f;
const float NearZoom = 0.25f;

// The camera's pan position (city pixels) is held within these after every
// pan step: from half a screen before the 800x600 city's top-left corner to
// half a screen before its far edges. The soak checks the same bounds.
const float CameraMinX = -160.0f;
const float CameraMinY = -120.0f;
const float CameraMaxX = 640.0f;
const float CameraMaxY = 480.0f;

// Volume: every sample is divided by the divisor; a press halves it (louder)
// or doubles it (softer) within these limits.
const int32_t LoudestVolumeDivisor = 2;
const int32_t SoftestVolumeDivisor = 64;

// The verdict's rating: a final score below each threshold gets that line.
const int32_t PainfulScore = -10000;
const int32_t PoorScore = 25000;
const int32_t DecentScore = 50000;
const int32_t AboveAverageScore = 100000;
