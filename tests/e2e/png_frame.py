#!/usr/bin/env python3
"""png_frame.py SHOT.png FRAMES.crc: the screenshot is a valid 320x240 PNG whose pixels,
narrowed back to RGB565, have the CRC of one of the frames the game wrote (--frame-crcs).

Read with Python's own zlib and struct, apart from the game's writer: every chunk's CRC, the
zlib stream and its Adler-32 (zlib.decompress checks it), the filters PNG defines. The frame's
CRC is taken of what the game's run report reads: each RGB565 pixel as two little-endian bytes,
row after row. Prints the frame's number (from 1) in FRAMES.crc; status 1 with a reason when any
of it is wrong."""
import struct
import sys
import zlib


def fail(why):
    print(f"png_frame: {sys.argv[1]}: {why}", file=sys.stderr)
    sys.exit(1)


def unfilter(raw, width, height):
    stride = width * 3
    rows, prior, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prior[i], prior[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            elif kind != 0:
                fail(f"a row of filter type {kind}")
        rows.append(bytes(line))
        prior = line
    return rows


def main():
    data = open(sys.argv[1], "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    at, idat, header, types = 8, b"", None, []
    while at < len(data):
        if at + 12 > len(data):
            fail("a chunk cut short")
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail(f"chunk {kind!r}'s CRC is wrong")
        types.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
        if kind == b"IEND":
            break
    if at != len(data) or not types or types[0] != b"IHDR" or types[-1] != b"IEND":
        fail(f"chunks {types} and {len(data) - at} bytes after them")
    width, height, depth, colour, _, _, interlace = header
    if (width, height, depth, colour, interlace) != (320, 240, 8, 2, 0):
        fail(f"{width}x{height}, depth {depth}, colour type {colour}, interlace {interlace}")
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        fail(f"the image data does not inflate: {e}")
    if len(raw) != (320 * 3 + 1) * 240:
        fail(f"{len(raw)} bytes of image data")
    frame = bytearray()
    for row in unfilter(raw, width, height):
        for x in range(width):
            r, g, b = row[3 * x:3 * x + 3]
            frame += struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
    crc = f"{zlib.crc32(bytes(frame)):08x}"
    frames = open(sys.argv[2]).read().split()
    if crc not in frames:
        fail(f"its pixels' CRC {crc} is none of the {len(frames)} frames' in {sys.argv[2]}")
    print(frames.index(crc) + 1)


main()
