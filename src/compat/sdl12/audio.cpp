// SDL 1.2's audio calls: SDL2's device on a desktop or a handheld; in a browser the game's callback
// feeding an AudioWorklet (web/sound.js); under node (the headless runner, where this SDL2 has no
// threads for its dummy device) a device that takes the request and plays nothing.
#include <SDL2/SDL.h>

#include "sdl12_types.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

bool silentDevice = false;

// The browser's device: SDL2's own plays through the ScriptProcessorNode,
// which browsers have deprecated and which runs its callback on the main
// thread anyway. Here the main thread runs the game's callback a little
// ahead of the sound card, in chunks of `samples` frames, and posts each to
// a worklet that plays them from a ring; nothing is converted on the way
// but 16-bit values to the worklet's floats, so what is heard is what the
// game's mixer made.
struct PageDevice {
    bool open = false;
    bool paused = true; // 1.2 opens a device paused
    SDL_AudioSpec spec = {};
    Uint8 *chunk = nullptr; // one callback's worth
    int chunkBytes = 0;
};
PageDevice device;

// Starts the page's sound: an AudioContext at the game's own rate, its
// worklet, and the pump that keeps it fed. -1 when the browser has none.
EM_JS(int, watchpost_sound_open, (int rate, int channels, int frames), {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
        : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context || typeof AudioWorkletNode === 'undefined') return -1;
    var context;
    try {
        context = new Context({ sampleRate: rate, latencyHint: 'interactive' });
    } catch (e) {
        return -1;
    }
    if (!context.audioWorklet) return -1;
    // About 70 ms ahead: enough to ride over a slow frame of the game, which
    // holds the main thread while it runs, and little enough to be heard at once.
    var sound = { context: context, node: null, channels: channels, frames: frames,
                  ahead: Math.max(frames * 2, Math.round(rate * 0.07)), buffered: 0, paused: true };
    Module.watchpostSound = sound;
    // `buffered` is what the worklet last said it holds plus what was posted
    // since: the pump keeps it near `ahead`.
    sound.pump = function() {
        if (!sound.node || sound.paused || Module.watchpostSound !== sound) return;
        while (sound.buffered < sound.ahead) {
            var pointer = Module._watchpost_sound_chunk();
            if (!pointer) return;
            var values = HEAP16.slice(pointer >> 1, (pointer >> 1) + sound.frames * sound.channels);
            sound.node.port.postMessage({ samples: values }, [values.buffer]);
            sound.buffered += sound.frames;
        }
    };
    context.audioWorklet.addModule(Module.soundWorklet || 'sound.js').then(function() {
        if (Module.watchpostSound !== sound) return;
        sound.node = new AudioWorkletNode(context, 'watchpost-sound',
            { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels] });
        sound.node.port.onmessage = function(event) {
            sound.buffered = event.data.buffered;
            sound.pump();
        };
        sound.node.connect(context.destination);
        sound.pump();
    }).catch(function(e) {
        err('watchpost: the page cannot play sound: ' + e);
    });
    // A browser starts a context suspended until the player has done
    // something on the page; the first key or touch then lets it play.
    var resume = function() {
        if (context.state === 'suspended') context.resume();
    };
    ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function(name) {
        window.addEventListener(name, resume, true);
    });
    resume();
    return 0;
});

EM_JS(void, watchpost_sound_pause, (int pause), {
    var sound = Module.watchpostSound;
    if (!sound) return;
    sound.paused = pause != 0;
    // A paused device is silent at once: what is already with the worklet is dropped.
    if (sound.paused && sound.node) {
        sound.node.port.postMessage({ drop: true });
        sound.buffered = 0;
    }
    sound.pump();
});

EM_JS(void, watchpost_sound_close, (), {
    var sound = Module.watchpostSound;
    if (!sound) return;
    Module.watchpostSound = null;
    if (sound.node) sound.node.disconnect();
    sound.context.close();
});

} // namespace

// One chunk of the game's sound, for the page's pump: the callback's values,
// or null when the device is paused or closed.
extern "C" EMSCRIPTEN_KEEPALIVE const Uint8 *watchpost_sound_chunk(void) {
    if (!device.open || device.paused) return nullptr;
    // 1.2 hands the callback a buffer of silence to mix into.
    SDL_memset(device.chunk, 0, static_cast<size_t>(device.chunkBytes));
    device.spec.callback(device.spec.userdata, device.chunk, device.chunkBytes);
    return device.chunk;
}

namespace {

int openPageDevice(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
    if (device.open) {
        SDL_SetError("the sound device is already open");
        return -1;
    }
    // The game asks for 16-bit values in the machine's order, one or two
    // channels; the page plays exactly those.
    if (desired->format != AUDIO_S16SYS || desired->channels < 1 || desired->channels > 2 || desired->freq <= 0 ||
        desired->samples == 0 || desired->callback == nullptr) {
        SDL_SetError("the page plays 16-bit sound in one or two channels only");
        return -1;
    }
    device.spec = *desired;
    device.chunkBytes = desired->samples * desired->channels * 2;
    device.spec.size = static_cast<Uint32>(device.chunkBytes);
    device.chunk = static_cast<Uint8 *>(SDL_malloc(static_cast<size_t>(device.chunkBytes)));
    if (device.chunk == nullptr) return SDL_OutOfMemory();
    if (watchpost_sound_open(desired->freq, desired->channels, desired->samples) != 0) {
        SDL_free(device.chunk);
        device.chunk = nullptr;
        SDL_SetError("this browser has no AudioWorklet");
        return -1;
    }
    device.open = true;
    device.paused = true;
    if (obtained != nullptr) *obtained = device.spec;
    return 0;
}

} // namespace
#endif

extern "C" int SDL12_InBrowser(void) {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof window !== 'undefined' && typeof document !== 'undefined'; });
#else
    return 1;
#endif
}

extern "C" int SDL12_OpenAudio(SDL_AudioSpec *desired, SDL_AudioSpec *obtained) {
#ifdef __EMSCRIPTEN__
    if (SDL12_InBrowser()) return openPageDevice(desired, obtained);
    // What the game hears never feeds back into the game, so a device that
    // never asks for sound leaves every replayed line as it was.
    silentDevice = true;
    if (obtained != nullptr) *obtained = *desired;
    return 0;
#else
    // A desktop or a handheld: SDL2's own device.
    return SDL_OpenAudio(desired, obtained);
#endif
}

extern "C" void SDL12_PauseAudio(int pause) {
#ifdef __EMSCRIPTEN__
    if (!device.open) return;
    device.paused = pause != 0;
    watchpost_sound_pause(pause);
#else
    SDL_PauseAudio(pause);
#endif
}

extern "C" void SDL12_CloseAudio(void) {
#ifdef __EMSCRIPTEN__
    if (silentDevice) {
        silentDevice = false;
        return;
    }
    if (!device.open) return;
    watchpost_sound_close();
    device.open = false;
    SDL_free(device.chunk);
    device.chunk = nullptr;
#else
    SDL_CloseAudio();
#endif
}
