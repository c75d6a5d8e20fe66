# What the platform files find in the per-machine cache that scripts/provision.sh fills:
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/, the rule scripts/sdl2-cache.bash and the root and
# sysroot scripts follow too (an empty XDG_CACHE_HOME counts as unset).
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(WATCHPOST_MACHINE_CACHE $ENV{XDG_CACHE_HOME}/watchpost)
else()
  set(WATCHPOST_MACHINE_CACHE $ENV{HOME}/.cache/watchpost)
endif()

# The newest whole SDL2 of KIND (sdl2-web, sdl2-mingw) in OUT: one folder per Debian source
# version, whole once its STAMP is written (the last step of its build) and holding FILES.
# None: configure stops with one line naming the provisioning command for PLATFORM.
function(watchpost_cached_sdl2 out kind platform)
  file(GLOB stamps ${WATCHPOST_MACHINE_CACHE}/${kind}/*/STAMP)
  list(SORT stamps COMPARE NATURAL ORDER DESCENDING)
  foreach(stamp ${stamps})
    get_filename_component(folder ${stamp} DIRECTORY)
    set(whole TRUE)
    foreach(file lib/libSDL2.a ${ARGN})
      if(NOT EXISTS ${folder}/${file})
        set(whole FALSE)
      endif()
    endforeach()
    if(whole)
      set(${out} ${folder} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "SDL2 (${kind}) is not in ${WATCHPOST_MACHINE_CACHE}/${kind}: run: bash scripts/provision.sh ${platform}")
endfunction()
