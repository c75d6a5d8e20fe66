#!/usr/bin/env python3
# Reads a screenshot (raw RGB888) of a window or a screen and says whether the game's 320x240 picture is in it sharp:
# centred on black, every game pixel a k x k block of one colour, k the largest whole factor that fits. The picture is
# read back (one pixel a block, RGB888 to RGB565 by shifting, as the game wrote it) and its CRC taken as the game takes
# a frame's (src/record/run_report.cpp: the RGB565 values little-endian, row after row, zlib's CRC-32), for the caller
# to find among the frames the game showed.
#
# Usage: sharp_picture.py RGB_FILE WIDTH HEIGHT
# Prints "k X Y CRC" of what it found; status 0 when all holds, 1 (with a line on standard error) when not.
import sys
import zlib


def fail(why):
    print("sharp_picture: " + why, file=sys.stderr)
    sys.exit(1)


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = open(path, "rb").read()
    if len(data) != width * height * 3:
        fail("%s holds %d bytes, not %dx%d RGB" % (path, len(data), width, height))
    k = min(width // 320, height // 240)
    if k < 1:
        fail("a %dx%d window holds no whole factor" % (width, height))
    w, h = 320 * k, 240 * k
    left, top = (width - w) // 2, (height - h) // 2

    def pixel(x, y):
        i = (y * width + x) * 3
        return data[i:i + 3]

    # Black around the picture: every pixel outside it.
    row_bytes = width * 3
    for y in range(height):
        line = data[y * row_bytes:(y + 1) * row_bytes]
        if y < top or y >= top + h:
            if line.strip(b"\0"):
                fail("row %d outside the picture is not black" % y)
            continue
        if line[:left * 3].strip(b"\0") or line[(left + w) * 3:].strip(b"\0"):
            fail("row %d is not black beside the picture" % y)

    # Every block one colour: each of the k rows of a block row is the first,
    # and along the first, each run of k pixels is one colour.
    picture = bytearray()
    for py in range(240):
        first_y = top + py * k
        first = data[first_y * row_bytes + left * 3:first_y * row_bytes + (left + w) * 3]
        for dy in range(1, k):
            y = first_y + dy
            if data[y * row_bytes + left * 3:y * row_bytes + (left + w) * 3] != first:
                fail("picture row %d: window row %d differs from row %d of its blocks" % (py, y, first_y))
        for px in range(320):
            block = first[px * k * 3:(px + 1) * k * 3]
            colour = block[:3]
            if block != colour * k:
                fail("the block of picture pixel %d,%d is not one colour" % (px, py))
            r, g, b = colour[0], colour[1], colour[2]
            value = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
            picture += bytes((value & 0xFF, value >> 8))
    # The game's frame CRC: its RGB565 values, little-endian, row after row.
    if not picture.strip(b"\0"):
        fail("the picture is black all over: nothing shown in it yet")
    print("%d %d %d %08x" % (k, left, top, zlib.crc32(bytes(picture)) & 0xFFFFFFFF))


main()
