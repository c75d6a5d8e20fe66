// Checking a WAV file's chunks against its real size before SDL decodes it.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "loading/load_failure.h"

// 0 when the file is a RIFF WAVE whose chunks all lie inside it, with a
// format chunk and a data chunk; -1 with the problem set otherwise. What the
// format chunk says is left to SDL, which names what it cannot play.
int checkWavHeader(const Uint8 *bytes, size_t size, LoadProblem *problem);
