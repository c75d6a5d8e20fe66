// Put before the node runner's own JavaScript (--pre-js), so it runs before
// the WebAssembly is compiled. The runner's main() is the whole run: its game
// loop, with the frame that the optimiser inlined into it, is entered once
// and never left. V8 compiles every function first with its baseline compiler
// (Liftoff) and swaps in the optimised code only for later calls, so main()
// would stay in baseline code to the end (about a fifth of the runner's time
// on x86-64, node 20). Without the baseline compiler every function is
// optimised before it first runs. The browser's game is paced by the display
// and keeps V8's defaults.
if (typeof process === 'object' && process.versions && process.versions.node) {
  require('v8').setFlagsFromString('--no-liftoff');
}
