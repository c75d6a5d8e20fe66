# Sourced by the scripts that configure presets (play.sh, test.sh): a build folder an older
# checkout configured with another generator (Unix Makefiles, before the presets chose Ninja)
# would stop `cmake --preset` with a generator mismatch. Its cache is dropped, so the preset
# configures it afresh; the compiler cache keeps the rebuild short.
forget_other_generators() { # FOLDER...
  local folder generator
  for folder in "$@"; do
    [ -f "$folder/CMakeCache.txt" ] || continue
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$folder/CMakeCache.txt")
    if [ -n "$generator" ] && [ "$generator" != Ninja ]; then
      echo "$folder: configured with $generator before; configuring it again with Ninja"
      rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
    fi
  done
}
