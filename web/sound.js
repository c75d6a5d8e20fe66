// The page's sound, on the browser's audio thread: plays the chunks of the game's 16-bit values
// the page posts, in order, and silence when none are waiting; says how much it holds.
'use strict';

class WatchpostSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.outputChannelCount[0];
    this.queue = []; // Int16Array chunks, interleaved as the game's callback writes them
    this.offset = 0; // values of queue[0] already played
    this.buffered = 0; // frames waiting
    this.sinceReport = 0;
    this.dry = false;
    this.port.onmessage = (event) => {
      if (event.data.drop) {
        this.queue = [];
        this.offset = 0;
        this.buffered = 0;
        return;
      }
      this.queue.push(event.data.samples);
      this.buffered += event.data.samples.length / this.channels;
      this.dry = false;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    const channels = Math.min(this.channels, out.length);
    for (let i = 0; i < frames; i++) {
      const chunk = this.queue[0];
      if (chunk === undefined) {
        for (let c = 0; c < out.length; c++) out[c][i] = 0;
        continue;
      }
      for (let c = 0; c < channels; c++) out[c][i] = chunk[this.offset + c] / 32768;
      this.offset += this.channels;
      this.buffered--;
      if (this.offset >= chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    // The page tops the ring up when told: every few milliseconds, and at
    // once when it has run dry.
    this.sinceReport += frames;
    const dryNow = this.queue.length === 0;
    if (this.sinceReport >= 512 || (dryNow && !this.dry)) {
      this.port.postMessage({ buffered: this.buffered });
      this.sinceReport = 0;
    }
    this.dry = dryNow;
    return true;
  }
}

registerProcessor('watchpost-sound', WatchpostSound);
