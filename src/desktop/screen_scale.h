// Where the game's 320x240 picture goes in a window or on a full screen of any size: whole factors, centred.
#pragma once

struct PicturePlace {
    int factor;     // the whole factor each game pixel is shown at; 0 when the picture is shrunk
    int x, y, w, h; // the picture's rectangle in the window, the rest black
};

// The largest whole factor that fits both ways, centred: every game pixel a
// square of window pixels of one size (1920x1080: 4 at (320,60); 1366x768: 3
// at (203,24)). A window smaller than the picture one way or both gets the
// largest picture of the same shape that fits (factor 0), still drawn by
// nearest neighbour, so the pixels stay sharp if not all the same size. An
// empty window gets an empty place.
PicturePlace placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// A rectangle of the window, to hand to SDL_UpdateRect.
struct WindowArea {
    int x, y, w, h;
};

// Copies the area (x, y, w, h) of a 16-bit picture (pictureWidth x
// pictureHeight, `fromPitch` bytes a row) into a 16-bit window at `place`,
// nearest neighbour: at a whole factor k each pixel becomes a k x k block;
// shrunk, the whole picture is drawn again, each window pixel taking the
// picture's pixel under its corner. Gives the window's area written. The
// area is clipped to the picture; nothing outside `place` is touched.
WindowArea scalePicture(const unsigned short *from, int fromPitch, int pictureWidth, int pictureHeight, int x, int y,
                        int w, int h, const PicturePlace &place, unsigned short *to, int toPitch);
