// One frame of a running game and the per-tick spawn schedule.
#pragma once

void runFrame();
void runSpawnSchedule();
