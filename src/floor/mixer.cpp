// The two-channel sound mixer: zoom clips on one channel, the shot on the other.
#include "floor/mixer.h"

#include <cstring>

namespace {

// Restarts a channel at the first value of a clip, cutting off what it played.
void startClip(MixerChannel *channel, const SoundClip &clip) {
    channel->samples = clip.samples;
    channel->length = clip.length;
    channel->position = 0;
}

// Mixes up to n values of a channel into out: the zoom channel writes its
// values, the shot channel adds to them. A channel goes idle in the call in
// which fewer than n values remain, so a clip ending exactly on a buffer
// boundary stays active for one more (silent) call.
void mixChannel(MixerChannel *channel, Sint16 *out, int n, bool add) {
    if (channel->samples == nullptr) return;
    int left = channel->length - channel->position;
    int count = left >= n ? n : left;
    // Read once per channel: the controls may change it at any moment, and
    // both the old and the new value are valid divisors.
    int32_t divisor = game.volumeDivisor.load();
    const int16_t *from = channel->samples + channel->position;
    for (int i = 0; i < count; i++) {
        int value = from[i] / divisor; // rounds toward zero
        if (add) value += out[i];
        out[i] = static_cast<Sint16>(value);
    }
    channel->position += count;
    if (count != n) channel->samples = nullptr;
}

} // namespace

void requestSound(SoundId id) {
    SDL_LockAudio();
    game.soundRequests |= 1u << id;
    SDL_UnlockAudio();
}

// SDL holds the audio lock for the whole call, so requests are taken whole.
void audioCallback(void *, Uint8 *stream, int len) {
    int n = len / 2;
    memset(stream, 0, static_cast<size_t>(len));
    Sint16 *out = reinterpret_cast<Sint16 *>(stream);

    const uint32_t zoomOutBit = 1u << ZoomOut;
    const uint32_t zoomInBit = 1u << ZoomIn;
    const uint32_t shotBit = 1u << Shot;
    // Zoom-in is taken after zoom-out, so when both are pending it wins.
    if (game.soundRequests & zoomOutBit) {
        game.soundRequests &= ~zoomOutBit;
        startClip(&game.zoomChannel, game.zoomOutClip);
    }
    if (game.soundRequests & zoomInBit) {
        game.soundRequests &= ~zoomInBit;
        startClip(&game.zoomChannel, game.zoomInClip);
    }
    if (game.soundRequests & shotBit) {
        game.soundRequests &= ~shotBit;
        startClip(&game.shotChannel, game.shotClip);
    }

    mixChannel(&game.zoomChannel, out, n, false);
    mixChannel(&game.shotChannel, out, n, true);
}
