// Where the game's 320x240 picture goes in a window or on a full screen of any size: whole factors, centred.
#include "desktop/screen_scale.h"

// Fits the picture to the window in one step and copies pixels in another, with no state kept
// between them. placePicture settles the factor and rectangle, and scalePicture trusts both: it
// never sees the window's size, so the place must come from the same picture size and from the
// window that `to` belongs to. A factor of 1 or more leads to block copying of the asked area, 0
// to resampling the whole picture. An empty place makes scalePicture write nothing.
PicturePlace placePicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PicturePlace place = {0, 0, 0, 0, 0};
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return place;
    int across = windowWidth / pictureWidth;
    int down = windowHeight / pictureHeight;
    // The tighter direction decides: 1280x800 fits 320x240 four times across but three times down,
    // so 3, giving 960x720 at (160,40).
    place.factor = across < down ? across : down;
    if (place.factor >= 1) {
        place.w = pictureWidth * place.factor;
        place.h = pictureHeight * place.factor;
    } else if (static_cast<long long>(windowWidth) * pictureHeight <= static_cast<long long>(windowHeight) * pictureWidth) {
        // Narrower than the picture's shape: the width decides.
        place.w = windowWidth;
        // Multiplied in 64 bits before dividing, so large sizes cannot overflow: a 300x240 window
        // gives 300 * 240 / 320 = 225 rows.
        place.h = static_cast<int>(static_cast<long long>(windowWidth) * pictureHeight / pictureWidth);
    } else {
        place.h = windowHeight;
        place.w = static_cast<int>(static_cast<long long>(windowHeight) * pictureWidth / pictureHeight);
    }
    // Rounding down can reach 0 in a very thin window, such as 1x240, where the height would be
    // 240 / 320.
    if (place.w < 1) place.w = 1;
    if (place.h < 1) place.h = 1;
    place.x = (windowWidth - place.w) / 2;
    place.y = (windowHeight - place.h) / 2;
    return place;
}

namespace {

int clampTo(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A pitch counts bytes and may exceed the row's pixels, so the step is taken on a byte pointer.
const unsigned short *rowOf(const unsigned short *pixels, int pitch, int y) {
    return reinterpret_cast<const unsigned short *>(reinterpret_cast<const unsigned char *>(pixels) + y * pitch);
}
unsigned short *rowOf(unsigned short *pixels, int pitch, int y) {
    return reinterpret_cast<unsigned short *>(reinterpret_cast<unsigned char *>(pixels) + y * pitch);
}

} // namespace

WindowArea scalePicture(const unsigned short *from, int fromPitch, int pictureWidth, int pictureHeight, int x, int y,
                        int w, int h, const PicturePlace &place, unsigned short *to, int toPitch) {
    WindowArea none = {0, 0, 0, 0};
    if (place.w <= 0 || place.h <= 0) return none;
    if (place.factor < 1) {
        // Shrunk: every window pixel of the picture is drawn again, as a
        // partial area has no whole edges here.
        for (int wy = 0; wy < place.h; wy++) {
            // As wy stays below place.h, the row found stays below pictureHeight: row 224 of 225
            // reads row 238 of 240.
            const unsigned short *source = rowOf(from, fromPitch, static_cast<int>(static_cast<long long>(wy) * pictureHeight / place.h));
            unsigned short *line = rowOf(to, toPitch, place.y + wy) + place.x;
            for (int wx = 0; wx < place.w; wx++) line[wx] = source[static_cast<long long>(wx) * pictureWidth / place.w];
        }
        return WindowArea{place.x, place.y, place.w, place.h};
    }
    // Both edges are clamped, not the width, so x = -5 with w = 10 leaves columns 0 to 4.
    int left = clampTo(x, 0, pictureWidth), right = clampTo(x + w, 0, pictureWidth);
    int top = clampTo(y, 0, pictureHeight), bottom = clampTo(y + h, 0, pictureHeight);
    if (right <= left || bottom <= top) return none;
    const int k = place.factor;
    for (int py = top; py < bottom; py++) {
        const unsigned short *source = rowOf(from, fromPitch, py);
        unsigned short *first = rowOf(to, toPitch, place.y + py * k) + place.x + left * k;
        unsigned short *out = first;
        for (int px = left; px < right; px++) {
            const unsigned short value = source[px];
            for (int i = 0; i < k; i++) *out++ = value;
        }
        // The block's other rows are the first one again.
        const int rowPixels = (right - left) * k;
        for (int copy = 1; copy < k; copy++) {
            unsigned short *line = rowOf(to, toPitch, place.y + py * k + copy) + place.x + left * k;
            for (int i = 0; i < rowPixels; i++) line[i] = first[i];
        }
    }
    // With factor 3 at (160,40), the area (10,20,5,5) comes back as (190,100,15,15).
    return WindowArea{place.x + left * k, place.y + top * k, (right - left) * k, (bottom - top) * k};
}
