// A data file's bytes made into what the game keeps: checked, decoded and converted.
#include "loading/asset_decode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "loading/bmp_header.h"
#include "loading/wav_header.h"
#include "sim/nav_graph.h"

namespace {

// The mixer plays clips as they lie in memory, in the output's own format.
const Uint16 clipFormat = AUDIO_S16LSB;
const int clipChannels = 2;
const int clipRate = 44100;
const uint64_t clipBytesPerSecond = 44100 * 4;
// SDL's conversion works in place in a buffer of len_mult times the clip;
// for odd rates that is far more than the result.
const uint64_t MaxConversionBytes = uint64_t{256} << 20;

// Converts a decoded picture to the screen's pixel format and frees the original.
SDL_Surface *convertToScreen(SDL_Surface *loaded, LoadProblem *problem) {
    SDL_Surface *converted = SDL_ConvertSurface(loaded, game.screen->format, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) setProblem(problem, "cannot convert it to the screen's format: %s", SDL_GetError());
    return converted;
}

// SDL refuses an uncompressed picture with a pixel past its palette, but
// decodes an RLE one and then draws such pixels black. Both are refused.
bool pixelsInPalette(SDL_Surface *picture, LoadProblem *problem) {
    const SDL_Palette *palette = picture->format->palette;
    if (picture->format->BitsPerPixel != 8 || palette == nullptr || palette->ncolors >= 256) return true;
    for (int y = 0; y < picture->h; y++) {
        const Uint8 *row = static_cast<const Uint8 *>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < picture->w; x++) {
            if (row[x] < palette->ncolors) continue;
            setProblem(problem, "its pixel at (%d, %d) has colour %d, but its palette holds %d colours", x, y, row[x],
                       palette->ncolors);
            return false;
        }
    }
    return true;
}

// What the role asks of a decoded picture; frees it and returns null when it falls short.
SDL_Surface *checkRole(PictureRole role, SDL_Surface *picture, const BmpInfo &info, LoadProblem *problem) {
    int w = picture->w;
    int h = picture->h;
    int bits = picture->format->BitsPerPixel;
    switch (role) {
    case FontPicture:
        // The glyphs are palette indices: 0 is ink, 1 transparent.
        if (bits != 8 || picture->format->palette == nullptr) {
            SDL_FreeSurface(picture);
            setProblem(problem, "the font must be an 8-bit palettised picture, not %d bits per pixel", info.bitsPerPixel);
            return nullptr;
        }
        if (w < 4 || h / 6 < 91) {
            SDL_FreeSurface(picture);
            setProblem(problem, "the font holds %d cells of 4x6 pixels; at least 91 are needed", w < 4 ? 0 : h / 6);
            return nullptr;
        }
        return picture;
    case CityPicture:
        if (w != MapWidth || h != MapHeight) {
            SDL_FreeSurface(picture);
            setProblem(problem, "the city picture is %dx%d pixels; it must be %dx%d", w, h, MapWidth, MapHeight);
            return nullptr;
        }
        return convertToScreen(picture, problem);
    case SpritePicture:
        // Frames 0 to 33 of 32x32 pixels are drawn from one column of cells.
        if (w < 32 || h < 1088) {
            SDL_FreeSurface(picture);
            setProblem(problem, "the sprite sheet is %dx%d pixels; it must be at least 32 wide and 1088 high", w, h);
            return nullptr;
        }
        return convertToScreen(picture, problem);
    case AiMapPicture: {
        // Read byte by byte as palette indices, never converted. SDL gives
        // 1-, 4-bit and RLE pictures as 8-bit ones with the same indices.
        if (bits != 8 || w != MapWidth || h != MapHeight) {
            SDL_FreeSurface(picture);
            setProblem(problem, "the AI map must be an 8-bit picture of %dx%d pixels, not %d-bit %dx%d", MapWidth, MapHeight,
                       info.bitsPerPixel, w, h);
            return nullptr;
        }
        // The graph and the agents trust the map's points; a map that breaks
        // what they rely on would hang or crash them later.
        char report[sizeof problem->text];
        if (validateAiMap(picture, report, sizeof report, false) != 0) {
            SDL_FreeSurface(picture);
            setProblem(problem, "%s", report);
            return nullptr;
        }
        return picture;
    }
    case LogoPicture:
    default:
        return picture;
    }
}

} // namespace

SDL_Surface *decodePicture(PictureRole role, const Uint8 *bytes, size_t size, LoadProblem *problem) {
    BmpInfo info;
    if (checkBmpHeader(bytes, size, &info, problem) != 0) return nullptr;
    SDL_RWops *stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (stream == nullptr) {
        setProblem(problem, "%s", SDL_GetError());
        return nullptr;
    }
    SDL_Surface *picture = SDL_LoadBMP_RW(stream, 1);
    if (picture == nullptr) {
        setProblem(problem, "%s", SDL_GetError());
        return nullptr;
    }
    if (!pixelsInPalette(picture, problem)) {
        SDL_FreeSurface(picture);
        return nullptr;
    }
    return checkRole(role, picture, info, problem);
}

int decodeClip(const Uint8 *bytes, size_t size, SoundClip *clip, LoadProblem *problem) {
    if (checkWavHeader(bytes, size, problem) != 0) return -1;
    SDL_RWops *stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (stream == nullptr) {
        setProblem(problem, "%s", SDL_GetError());
        return -1;
    }
    SDL_AudioSpec spec;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) {
        setProblem(problem, "%s", SDL_GetError());
        return -1;
    }

    // A clip in any other format than the mixer's is converted here, so it
    // never plays as noise. An empty one has nothing to convert.
    if (length > 0 && (spec.format != clipFormat || spec.channels != clipChannels || spec.freq != clipRate)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, clipFormat, clipChannels, clipRate) < 0) {
            SDL_FreeWAV(buffer);
            setProblem(problem, "cannot convert its sound to 16-bit stereo at 44100 Hz: %s", SDL_GetError());
            return -1;
        }
        double converted = static_cast<double>(length) * cvt.len_ratio;
        if (converted > static_cast<double>(clipBytesPerSecond * MaxClipSeconds)) {
            SDL_FreeWAV(buffer);
            setProblem(problem, "it lasts %.0f s at 44100 Hz; a clip may last at most %d s", converted / clipBytesPerSecond,
                       MaxClipSeconds);
            return -1;
        }
        uint64_t work = static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
        if (work > MaxConversionBytes || work > static_cast<uint64_t>(INT32_MAX)) {
            SDL_FreeWAV(buffer);
            setProblem(problem, "converting its sound would need %llu bytes; at most %llu are allowed",
                       static_cast<unsigned long long>(work), static_cast<unsigned long long>(MaxConversionBytes));
            return -1;
        }
        cvt.len = static_cast<int>(length);
        cvt.buf = static_cast<Uint8 *>(malloc(static_cast<size_t>(work)));
        if (cvt.buf == nullptr) {
            SDL_FreeWAV(buffer);
            setProblem(problem, "out of memory while converting its sound");
            return -1;
        }
        memcpy(cvt.buf, buffer, length);
        SDL_FreeWAV(buffer);
        if (SDL_ConvertAudio(&cvt) < 0) {
            free(cvt.buf);
            setProblem(problem, "cannot convert its sound to 16-bit stereo at 44100 Hz: %s", SDL_GetError());
            return -1;
        }
        buffer = cvt.buf;
        length = static_cast<Uint32>(cvt.len_cvt);
        if (length == 0) {
            free(buffer);
            buffer = nullptr;
        }
    } else if (static_cast<uint64_t>(length) > clipBytesPerSecond * MaxClipSeconds) {
        SDL_FreeWAV(buffer);
        setProblem(problem, "it lasts %u s; a clip may last at most %d s", static_cast<unsigned>(length / clipBytesPerSecond),
                   MaxClipSeconds);
        return -1;
    }
    if (length == 0 && buffer != nullptr) {
        // Nothing to play: the mixer treats a clip without samples as silence.
        SDL_FreeWAV(buffer);
        buffer = nullptr;
    }
    clip->samples = reinterpret_cast<int16_t *>(buffer);
    // The mixer counts 16-bit values, not bytes; an odd last byte is dropped.
    clip->length = static_cast<int>(length / 2);
    return 0;
}
