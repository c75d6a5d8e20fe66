// Loading of every data file and the title screen that waits for the player.
#pragma once

// Loads the font in its five ink colours into game.fonts.
void loadFontSet();

// Loads pictures, the AI map, the clips, builds the graph and prepares the first game.
void loadAssets();

// Shows the logo, loads everything, and waits for a start or an exit input.
void showTitleScreen();

// Frees the title screen's logo if it is still held (the exit handler's part).
void freeTitleLogo();
