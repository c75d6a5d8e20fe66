# The game's data files, as the data generator (tools/datagen) writes them into data/: the one
# list every build, install rule and package reads.
#   WATCHPOST_GAME_DATA_FILES  what the game loads (the web page and the port ship these)
#   WATCHPOST_ICON_FILES       the window icon and the desktop icons, by size
set(WATCHPOST_GAME_DATA_FILES logoscreen.bmp font4x6.bmp citee2.bmp charseq.bmp aimap.bmp
  camera_in.wav camera_out.wav twang.wav)
set(WATCHPOST_ICON_SIZES 16 32 48 64 128 256)
set(WATCHPOST_ICON_FILES icon.bmp)
foreach(size ${WATCHPOST_ICON_SIZES})
  list(APPEND WATCHPOST_ICON_FILES icon-${size}.png)
endforeach()
