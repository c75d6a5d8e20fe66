# Sourced by the build scripts: compiles come from ccache when it is installed,
# shared by every clone and build folder on the machine. The host, sanitizer,
# fuzzing and cross builds get it from CMakeLists.txt (WATCHPOST_CCACHE); the
# web builds through Emscripten's own compiler wrapper.
if command -v ccache >/dev/null 2>&1 && [ "${WATCHPOST_CCACHE:-1}" != 0 ]; then
  # Paths under the clone are hashed relative to it, and the build folder is
  # left out of the hash, so another clone's builds hit the same entries.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  export EM_COMPILER_WRAPPER="${EM_COMPILER_WRAPPER:-ccache}"
fi
