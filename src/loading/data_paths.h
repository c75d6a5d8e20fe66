// The eight data files the game reads, relative to its working directory.
#pragma once

const char *const logoPath = "data/logoscreen.bmp";
const char *const fontPath = "data/font4x6.bmp";
const char *const cityPath = "data/citee2.bmp";
const char *const spritePath = "data/charseq.bmp";
const char *const aiMapPath = "data/aimap.bmp";
const char *const zoomInPath = "data/camera_in.wav";
const char *const zoomOutPath = "data/camera_out.wav";
const char *const shotPath = "data/twang.wav";
// The desktop window's icon: not a data file of the game, which does without it.
const char *const iconPath = "data/icon.bmp";

// All eight, in the order the data hash reads them.
extern const char *const gameDataFiles[8];
