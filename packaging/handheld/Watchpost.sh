#!/bin/bash
# Starts Watchpost from PortMaster's ports folder on an aarch64, armhf or x86_64 handheld.
# PortMaster's control folder is where the firmware keeps it.
XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}
if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

# control.txt sets $directory, $DEVICE_ARCH, $ESUDO, $GPTOKEYB and
# get_controls, which reads the pad's SDL mapping into $sdl_controllerconfig.
source "$controlfolder/control.txt"
[ -f "${controlfolder}/mod_${CFW_NAME}.txt" ] && source "${controlfolder}/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/watchpost"
cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The game's own libraries folder, should a port ever need one; the firmware's SDL2 otherwise.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}:$LD_LIBRARY_PATH"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# The game reads the pad as keys only (below), never its raw buttons too.
export WATCHPOST_PAD_AS_KEYS=1

# The pad's buttons become the game's keys (watchpost.gptk); gptokeyb also
# ends the game on its hotkey, which is why it is told the program's name.
$GPTOKEYB "watchpost.${DEVICE_ARCH}" -c "$GAMEDIR/watchpost.gptk" &
if type pm_platform_helper >/dev/null 2>&1; then
  pm_platform_helper "$GAMEDIR/watchpost.${DEVICE_ARCH}"
fi
# Full screen: the 320x240 game by the largest whole factor the screen takes, centred.
./watchpost.${DEVICE_ARCH} --fullscreen --pace
status=$?

if type pm_finish >/dev/null 2>&1; then
  pm_finish
else
  $ESUDO kill -9 "$(pidof gptokeyb)" 2>/dev/null
  $ESUDO systemctl restart oga_events 2>/dev/null &
  printf "\033c" > /dev/tty0 2>/dev/null
fi
exit $status
