// The table of bad and unusual data files, each with what the game must do with it.
#include "bad_data_cases.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "file_bytes.h"

namespace {

using Maker = std::function<void(const std::string &, const std::string &)>;

// The byte number is left off because it depends on the size of the file the case is written to,
// so one text serves every file. Expected texts are patterns: brackets such as [0-9]+ stand for
// varying numbers, and literal parentheses are escaped.
const std::string PastTheEnd = "but the file ends at byte";

// Cases that run the same code whatever the file go to one file of each
// kind; the rest go to every file.
const std::string OnePicture = "logoscreen.bmp";
// Also takes the file-system cases in commonCases, where the pictures have FileSystemPicture
// instead.
const std::string OneClip = "camera_in.wav";
// The file-system cases go to another picture, to share the work out.
const std::string FileSystemPicture = "charseq.bmp";

// The size test comes first because file.size() - 4 would wrap around for a shorter name. A bare
// ".wav" does not count as a clip.
bool isClip(const std::string &file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0; }

// The picture a file's format cases are written from: the real indices of the
// font and the AI map, a pattern of the right size for the others.
IndexedPicture pictureFor(const std::string &file, const std::string &generated) {
    // These two are judged by what their pixels hold, not just by their size, so a made-up pattern
    // would be refused for the wrong reason.
    if (file == "font4x6.bmp" || file == "aimap.bmp") return readIndexedPicture(generated);
    // The sizes here must meet the limits tried in pictureSizeCases: 800x600 exactly for the city,
    // at least 32x1088 for the sprite sheet. Otherwise a format case would fail on its size.
    if (file == "citee2.bmp") return patternPicture(800, 600);
    if (file == "charseq.bmp") return patternPicture(32, 1088);
    return patternPicture(320, 240);
}

// The bytes are captured by value because the maker runs later, when the caller's string may be
// gone.
Maker write(const std::string &bytes) {
    return [bytes](const std::string &path, const std::string &) { writeBytesTo(path, bytes); };
}

// The generated file with `edit` applied to its bytes.
Maker editGenerated(std::function<void(std::string &)> edit) {
    // The generated file is only read. The edit works on a copy in memory, which then goes to the
    // path under test.
    return [edit](const std::string &path, const std::string &generated) {
        std::string bytes = readBytes(generated);
        edit(bytes);
        writeBytesTo(path, bytes);
    };
}

// The file's own picture in another layout, then edited.
Maker pictureAs(const std::string &file, BmpLayout layout, std::function<void(std::string &)> edit = nullptr) {
    // The picture is built when the maker runs, since the generated file's path is known only
    // then. Without an edit the function object is empty, and calling it would throw, hence the
    // test.
    return [file, layout, edit](const std::string &path, const std::string &generated) {
        std::string bytes = encodeBmp(pictureFor(file, generated), layout);
        if (edit) edit(bytes);
        writeBytesTo(path, bytes);
    };
}

// A picture of another size in the file's usual 8-bit layout.
Maker pictureSized(int width, int height) {
    // The generated file is ignored, so even the font and the AI map get pattern pixels here; only
    // the size counts.
    return [width, height](const std::string &path, const std::string &) { writeBytesTo(path, encodeBmp(patternPicture(width, height), {})); };
}

// A clip of the given number of frames, with headers that agree with its layout until `edit`
// changes them. A default-layout clip of 100 frames has 44 bytes of headers and 400 of samples,
// 444 in all; several expected texts count on that.
Maker clipAs(WavLayout layout, int frames, std::function<void(std::string &)> edit = nullptr) {
    return [layout, frames, edit](const std::string &path, const std::string &) {
        std::string bytes = encodeWav(layout, toneBytes(layout, frames));
        if (edit) edit(bytes);
        writeBytesTo(path, bytes);
    };
}

// Every file may be missing or empty; one of each kind is also not a plain
// file, unreadable or far too large (the reading is the same for all eight).
std::vector<DataCase> commonCases(const std::string &file) {
    std::vector<DataCase> cases = {
        {"missing", file, [](const std::string &path, const std::string &) { remove(path.c_str()); },
         "cannot open it: No such file or directory"},
        {"empty", file, write(""), "the file is empty"},
    };
    // Only the sprite sheet and one clip go on to the file-system cases, one file for each kind of
    // reader.
    if (file != FileSystemPicture && file != OneClip) return cases;
    std::vector<DataCase> more = {
        {"a directory", file, [](const std::string &path, const std::string &) {
             // mkdir refuses a path that already exists, so whatever is there has to go first. The
             // pipe and the links below need the same.
             remove(path.c_str());
             mkdir(path.c_str(), 0755);
         },
         "it is not a plain file"},
        {"a named pipe with no writer", file, [](const std::string &path, const std::string &) {
             // Opening a pipe for reading normally blocks until a writer appears, and none ever
             // does here. A game that opened it without care would hang instead of reporting the
             // problem.
             remove(path.c_str());
             mkfifo(path.c_str(), 0644);
         },
         "it is not a plain file"},
        {"a link to /dev/zero", file, [](const std::string &path, const std::string &) {
             // The device never reaches an end of file, so reading it until the end would never
             // finish. The link must be followed to see that its target is not a plain file.
             remove(path.c_str());
             if (symlink("/dev/zero", path.c_str()) != 0) perror("symlink");
         },
         "it is not a plain file"},
        {"a link to nowhere", file, [](const std::string &path, const std::string &) {
             // The link itself exists, but opening follows it to a target that does not, so the
             // message is the same as for a missing file.
             remove(path.c_str());
             if (symlink("/nonexistent/watchpost-data", path.c_str()) != 0) perror("symlink");
         },
         "cannot open it: No such file or directory"},
        {"unreadable", file, [](const std::string &path, const std::string &generated) {
             // Root reads a file whatever its permissions: run as root, the
             // game loads it.
             writeBytesTo(path, readBytes(generated));
             // Permissions are dropped only after the bytes are written; the other way round, an
             // ordinary user could not write them.
             chmod(path.c_str(), 0);
         },
         getuid() == 0 ? "" : "cannot open it: Permission denied"},
        {"200 MB (sparse)", file, [](const std::string &path, const std::string &) {
             writeBytesTo(path, "");
             // Extends the empty file to 200 * 1048576 = 209715200 bytes without storing them. The
             // limit in the message is 96 * 1048576 = 100663296, so the size alone has to be
             // enough for a refusal.
             if (truncate(path.c_str(), 200l << 20) != 0) perror("truncate");
         },
         "it holds 209715200 bytes; a data file may hold at most 100663296"},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

std::vector<DataCase> pictureCases(const std::string &file) {
    std::vector<DataCase> cases;
    // The references are good because this helper is used only while the function runs. The makers
    // it stores outlive the call and must own what they capture.
    auto add = [&cases, &file](const std::string &name, Maker make, const std::string &problem) {
        cases.push_back({name, file, make, problem});
    };
    // At least one byte is always cut off: if `keep` is not below the file's size, the file loses
    // just its last byte. `keep` is copied into the inner lambda, which runs after this function
    // has returned.
    auto truncated = [](size_t keep) { return editGenerated([keep](std::string &b) { b.resize(keep < b.size() ? keep : b.size() - 1); }); };
    // Headers that lie, on the file's own picture in 8 bits.
    auto lie = [&](const std::string &name, std::function<void(std::string &)> edit, const std::string &problem) {
        add(name, pictureAs(file, {}, edit), problem);
    };

    // 30 bytes are the 14-byte file header and 16 of the info header. The info header's own length
    // is already readable there, so the message can name the full 14 + 40 = 54 bytes.
    add("truncated inside the info header", truncated(30), "it ends inside its BMP header, after 30 of 54 bytes");
    add("truncated half-way", editGenerated([](std::string &b) { b.resize(b.size() / 2); }), PastTheEnd);
    add("one byte short", editGenerated([](std::string &b) { b.pop_back(); }), PastTheEnd);
    add("text", write("this is not what it claims to be\n"), "it is not a BMP picture");
    // The offset is reckoned from the finished file, so it lies 100 bytes past the end whatever
    // the picture's size.
    lie("pixels past the end", [](std::string &b) { poke32(b, BmpDataOffset, static_cast<uint32_t>(b.size() + 100)); },
        "its BMP header puts the pixels at byte [0-9]+, but the file ends at byte");
    // The product, 4294836225, does not fit in a signed 32-bit integer, so a size check that
    // multiplied in int would overflow.
    lie("65535x65535 pixels", [](std::string &b) { poke32(b, BmpWidth, 65535), poke32(b, BmpHeight, 65535); },
        "it is 65535x65535 pixels; a picture may be at most 8192 on a side and 16777216 pixels in all");
    // The cast stores -800 as its 32-bit two's complement pattern. A negative height would mean
    // rows stored top-down, but a negative width has no meaning.
    lie("a negative width", [](std::string &b) { poke32(b, BmpWidth, static_cast<uint32_t>(-800)); },
        "its BMP header gives -800x[0-9]+ pixels");
    lie("zero planes", [](std::string &b) { poke16(b, BmpPlanes, 0); }, "its BMP header gives 0 colour planes; a BMP picture has 1");
    // The remaining cases run the same code for every picture, so only the logo goes on.
    if (file != OnePicture) return cases;

    // One byte cannot hold the two-byte signature, so this counts as a wrong kind of file, not as
    // a cut-off header.
    add("truncated to 1 byte", truncated(1), "it is not a BMP picture");
    // The signature is there, but the cut comes before the info header's length at byte 14, so the
    // message cannot give a total as it does for 30 bytes.
    add("truncated inside the file header", truncated(10), "it ends inside its BMP header, after 10 bytes");
    // Both headers are whole and nothing follows them. Either message is accepted, through an
    // unescaped group with an alternative, so the case does not depend on whether the palette or
    // the pixels are missed first.
    add("truncated after the headers", truncated(54), "(it ends inside its palette|" + PastTheEnd + ")");
    add("a WAV sound", write(encodeWav({}, std::string(400, '\0'))), "it is not a BMP picture");
    add("a PNG signature", write("\x89PNG\r\n\x1a\n" + std::string(100, '\0')), "it is not a BMP picture");
    lie("pixels inside the headers", [](std::string &b) { poke32(b, BmpDataOffset, 20); },
        "its BMP header puts the pixels at byte 20, inside its headers");
    // Each side is under 8192, but 4097 * 4097 = 16785409 is just over 16777216, which is 4096 *
    // 4096. This reaches the limit on the area, not the one on the sides.
    lie("4097x4097 pixels", [](std::string &b) { poke32(b, BmpWidth, 4097), poke32(b, BmpHeight, 4097); },
        "it is 4097x4097 pixels; a picture may be at most");
    lie("no rows", [](std::string &b) { poke32(b, BmpHeight, 0); }, "its BMP header gives [0-9]+x0 pixels");
    // 8000 is within the side limit, and 8000 * 240 = 1920000 pixels is within the area limit, so
    // only the comparison with the file's length can catch it.
    lie("a width past the pixels", [](std::string &b) { poke32(b, BmpWidth, 8000); }, PastTheEnd);
    lie("7 bits per pixel", [](std::string &b) { poke16(b, BmpBits, 7); }, "it has 7 bits per pixel");
    lie("unknown compression", [](std::string &b) { poke32(b, BmpCompression, 9); }, "compression 9, which the game does not read");
    // Compression 2 is a known one but belongs to 4-bit pixels, so the check has to look at the
    // pair and not at the compression alone.
    lie("RLE4 on 8-bit pixels", [](std::string &b) { poke32(b, BmpCompression, 2); }, "compression 2");
    lie("an info header of 1000 bytes", [](std::string &b) { poke32(b, BmpInfoSize, 1000); },
        "its BMP info header claims 1000 bytes; it must be 12, or 40 to 124");
    lie("an info header of 0 bytes", [](std::string &b) { poke32(b, BmpInfoSize, 0); }, "its BMP info header claims 0 bytes");
    // At 4 bytes a colour this palette would take 4000000000 bytes, more than a signed 32-bit size
    // can hold, so the count must be refused before it is used for a size.
    lie("a billion palette colours", [](std::string &b) { poke32(b, BmpColoursUsed, 1000000000); },
        "claims 1000000000 palette colours; a 8-bit picture has at most 256");
    // The layout's values are bits per pixel, compression, info header size and top-down order.
    add("RLE8 stored top-down", pictureAs(file, {8, 1, 40, true}), "RLE-compressed and stored top-down");
    // SDL itself refuses this uncompressed; RLE it would decode and draw black.
    add("RLE8 with a colour outside its palette", pictureAs(file, {8, 1}, [](std::string &b) {
            // The pattern uses colours 0 to 15; the header now declares 8 of
            // the 256 palette entries stored.
            poke32(b, BmpColoursUsed, 8);
        }),
        "its pixel at \\([0-9]+, [0-9]+\\) has colour [0-9]+, but its palette holds 8 colours");
    // The length of compressed pixels does not follow from width and height, so the cut shows only
    // while decoding, and the text is SDL's own.
    add("RLE8 running past the end", pictureAs(file, {8, 1}, [](std::string &b) { b.resize(b.size() * 2 / 3); }),
        "Error reading from datastream");
    return cases;
}

// Which layouts a picture's role takes: everything SDL reads, except that
// the font and the AI map must decode to 8-bit palette indices.
std::vector<DataCase> pictureLayoutCases(const std::string &file) {
    // These two need palette indices after decoding; for the others any layout that decodes will
    // do.
    bool indexed = file == "font4x6.bmp" || file == "aimap.bmp";
    // Only the depth is at fault here: the AI map keeps its right size of 800x600, as the pattern
    // says.
    std::string notIndexed = file == "font4x6.bmp" ? "the font must be an 8-bit palettised picture, not [0-9]+ bits per pixel"
                                                   : "the AI map must be an 8-bit picture of 800x600 pixels, not [0-9]+-bit 800x600";
    struct Layout {
        const char *name;
        BmpLayout layout;
        bool palettised;
        bool everyPicture; // else only for the logo and the two indexed pictures
    };
    // Compression 0 is none, 1 is RLE8, 2 is RLE4 and 3 is bit fields. Layouts of 8 bits or fewer
    // carry a palette, which is what `palettised` records.
    const Layout layouts[] = {
        {"1-bit", {1, 0, 40, false}, true, true},
        {"4-bit", {4, 0, 40, false}, true, true},
        {"8-bit", {8, 0, 40, false}, true, true},
        {"RLE4", {4, 2, 40, false}, true, false},
        {"RLE8", {8, 1, 40, false}, true, true},
        {"8-bit top-down", {8, 0, 40, true}, true, false},
        {"8-bit OS/2 header", {8, 0, 12, false}, true, false},
        {"8-bit 124-byte header", {8, 0, 124, false}, true, false},
        {"16-bit", {16, 0, 40, false}, false, false},
        {"16-bit RGB565 bit fields", {16, 3, 40, false}, false, false},
        {"24-bit", {24, 0, 40, false}, false, true},
        {"24-bit 108-byte header", {24, 0, 108, false}, false, false},
        {"32-bit", {32, 0, 40, false}, false, true},
        {"32-bit bit fields", {32, 3, 40, false}, false, false},
        {"32-bit bit fields in a 124-byte header", {32, 3, 124, false}, false, false},
    };
    std::vector<DataCase> cases;
    for (const Layout &l : layouts) {
        // The city and the sprite sheet thus get only the layouts marked for every picture, while
        // the logo, the font and the AI map get the whole table.
        if (!l.everyPicture && !indexed && file != OnePicture) continue;
        std::string problem;
        // 1-bit and 4-bit pictures stay acceptable in depth because SDL widens them to 8-bit
        // indices when it loads them.
        if (indexed && !l.palettised) problem = notIndexed;
        // A 1-bit AI map keeps only the lowest bit of each value: walls and
        // VIP points become 1, everything else open ground.
        if (file == "aimap.bmp" && l.layout.bits == 1) problem = "no threat spawn point \\(value 2\\)";
        cases.push_back({std::string("as ") + l.name, file, pictureAs(file, l.layout), problem});
    }
    return cases;
}

// Sizes each role refuses or accepts.
std::vector<DataCase> pictureSizeCases(const std::string &file) {
    std::vector<DataCase> cases;
    auto add = [&cases, &file](int w, int h, const std::string &problem) {
        cases.push_back({std::to_string(w) + "x" + std::to_string(h), file, pictureSized(w, h), problem});
    };
    if (file == "citee2.bmp") {
        // The city must match exactly, so one size is a column short, one a row too high, and one
        // wrong both ways.
        add(799, 600, "the city picture is 799x600 pixels; it must be 800x600");
        add(800, 601, "the city picture is 800x601 pixels; it must be 800x600");
        add(320, 240, "the city picture is 320x240 pixels; it must be 800x600");
    } else if (file == "charseq.bmp") {
        // The sheet has minimums only: one column or one row less is refused, while 64x2000 is
        // larger both ways and passes.
        add(31, 1088, "the sprite sheet is 31x1088 pixels; it must be at least 32 wide and 1088 high");
        add(32, 1087, "the sprite sheet is 32x1087 pixels; it must be at least 32 wide and 1088 high");
        add(64, 2000, "");
    } else if (file == "aimap.bmp") {
        add(800, 599, "the AI map must be an 8-bit picture of 800x600 pixels, not 8-bit 800x599");
        add(801, 600, "the AI map must be an 8-bit picture of 800x600 pixels, not 8-bit 801x600");
    } else if (file == "font4x6.bmp") {
        // 4 / 4 = 1 cell across and 545 / 6 = 90 down, with the remainder dropped. One more row of
        // pixels, 546, would give the 91 needed.
        add(4, 545, "the font holds 90 cells of 4x6 pixels; at least 91 are needed");
        // Too narrow for a single cell, so the count is 0 * 100 = 0 although the height alone
        // would do.
        add(3, 600, "the font holds 0 cells of 4x6 pixels; at least 91 are needed");
    } else {
        // The logo is drawn unscaled from the top-left corner: any size will do.
        add(1, 1, "");
        add(2000, 1500, "");
    }
    // Expected for every picture, even those with a size rule of their own, so the general limit
    // has to be checked before the role's. Its area is tiny, which leaves the side as the only
    // fault.
    add(8193, 1, "it is 8193x1 pixels; a picture may be at most 8192 on a side");
    return cases;
}

std::vector<DataCase> clipCases(const std::string &file) {
    std::vector<DataCase> cases;
    auto add = [&cases, &file](const std::string &name, Maker make, const std::string &problem) {
        cases.push_back({name, file, make, problem});
    };
    // Unlike the picture version this does not clamp: `keep` must be below the generated clip's
    // size, or resize would pad the file with zeros instead of cutting it.
    auto truncated = [](size_t keep) { return editGenerated([keep](std::string &b) { b.resize(keep); }); };
    // Cutting a file leaves the size in its RIFF header unchanged, so this is the text for all
    // plain truncations. Cases with a fixed length append it.
    const std::string riffLies = "its RIFF header claims [0-9]+ bytes, but the file holds ";

    WavLayout pcm;
    // 20 bytes are the 12-byte RIFF header and the 8-byte head of the format chunk, with none of
    // its contents.
    add("truncated inside the format chunk", truncated(20), riffLies + "20");
    add("truncated half-way", editGenerated([](std::string &b) { b.resize(b.size() / 2); }), riffLies);
    add("one byte short", editGenerated([](std::string &b) { b.pop_back(); }), riffLies);
    add("text", write("this is not what it claims to be\n"), "it is not a WAV sound \\(RIFF WAVE\\)");
    // The data chunk begins at byte 36 and its samples at 44, so 100 frames of 4 bytes end at 444.
    // The RIFF size stays true, which lets the reader get as far as this chunk.
    add("a data chunk past the end", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavDataSize, 1000000); }),
        "its 'data' chunk at byte 36 claims 1000000 bytes, past the end of the sound at byte 444");
    add("a format chunk past the end", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavFormatSize, 100000); }),
        "its 'fmt ' chunk at byte 12 claims 100000 bytes");
    // Clips the game converts and plays.
    add("8-bit", clipAs({1, 2, 44100, 8}, 1000), "");
    add("mono", clipAs({1, 1, 44100, 16}, 1000), "");
    add("22050 Hz", clipAs({1, 2, 22050, 16}, 1000), "");
    add("0 samples", clipAs(pcm, 0), "");
    // 399 bytes are 99 whole frames and 3 bytes of another. Both sizes are corrected, the RIFF one
    // to 443 - 8 = 435, so the broken last frame is the only oddity. The byte must go before the
    // file's size is taken.
    add("an odd byte count", clipAs(pcm, 100, [](std::string &b) {
            b.pop_back();
            poke32(b, WavDataSize, 399);
            poke32(b, WavRiffSize, static_cast<uint32_t>(b.size() - 8));
        }),
        "");
    if (file != OneClip) return cases;

    add("truncated to 1 byte", truncated(1), "it is not a WAV sound");
    // The cut leaves "RIFF" but not the form type at bytes 8 to 11, so the file cannot be
    // recognised as a sound.
    add("truncated inside the RIFF header", truncated(6), "it is not a WAV sound");
    add("truncated after the headers", truncated(44), riffLies + "44");
    add("a BMP picture", write(encodeBmp(patternPicture(8, 8), {})), "it is not a WAV sound");
    add("big-endian RIFX", editGenerated([](std::string &b) { b[3] = 'X'; }), "it is not a WAV sound");
    add("a RIFF of another kind", editGenerated([](std::string &b) { b.replace(8, 4, "AVI "); }), "it is not a WAV sound");
    add("a RIFF size past the end", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavRiffSize, 1000000); }), riffLies);
    // The size is 4294967280. Added to the samples' start at byte 44 in 32 bits, it would wrap
    // around to 28 and seem to lie inside the file, so the check must not overflow.
    add("a data chunk of 4 GB", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavDataSize, 0xfffffff0u); }),
        "its 'data' chunk at byte 36 claims 4294967280 bytes");
    // Bytes 34 and 35 are the last field of the format chunk. Removing them moves the data chunk
    // up to byte 34, where a 14-byte format chunk ends, so the chunks still follow each other and
    // only the length is wrong.
    add("a format chunk of 14 bytes", clipAs(pcm, 100, [](std::string &b) {
            poke32(b, WavFormatSize, 14);
            b.erase(34, 2);
            poke32(b, WavRiffSize, static_cast<uint32_t>(b.size() - 8));
        }),
        "its 'fmt ' chunk holds 14 bytes; it must hold at least 16");
    // Renaming the chunk keeps its size, so the reader can step over it as an unknown one and find
    // the rest in place.
    add("no format chunk", clipAs(pcm, 100, [](std::string &b) { b.replace(12, 4, "junk"); }), "it has no 'fmt ' chunk");
    add("no data chunk", clipAs(pcm, 100, [](std::string &b) { b.replace(36, 4, "junk"); }), "it has no 'data' chunk");
    // The chunks are still in the file, but a RIFF size of 0 says that there are none, and the
    // reader has to go by that.
    add("a RIFF size of 0", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavRiffSize, 0); }), "it has no 'fmt ' chunk");
    // From here to the unknown format, each case changes one format field and leaves the chunk
    // sizes true, so the field itself is what gets refused.
    add("0 channels", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavChannels, 0); }), "Invalid number of channels");
    add("0 Hz", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavRate, 0); }), "Invalid sample rate");
    // 4000000000 is above 2147483647, so it would turn negative if read as a signed 32-bit rate.
    add("4 GHz", clipAs(pcm, 100, [](std::string &b) { poke32(b, WavRate, 4000000000u); }), "Sample rate exceeds limit");
    add("0 bits per sample", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavBits, 0); }), "Invalid bits per sample");
    add("7 bits per sample", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavBits, 7); }), "7-bit PCM format not supported");
    // A loader uses this field to split the data into frames, and dividing by it unchecked would
    // be a division by zero.
    add("a block of 0 bytes", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavBlockAlign, 0); }), "Invalid block alignment");
    add("MPEG data", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavFormatTag, 0x55); }), "MPEG formats not supported");
    add("an unknown format", clipAs(pcm, 100, [](std::string &b) { poke16(b, WavFormatTag, 0x1234); }), "Unknown WAVE format tag: 0x1234");
    // The headers agree with the 200 channels, so the failure comes from the conversion. The
    // expected text stops at the colon and leaves the reason after it open.
    add("200 channels", clipAs({1, 200, 44100, 16}, 4), "cannot convert its sound to 16-bit stereo at 44100 Hz: ");

    add("8-bit mono at 11025 Hz", clipAs({1, 1, 11025, 8}, 1000), "");
    add("A-law", clipAs({6, 1, 8000, 8}, 1000), "");
    add("mu-law", clipAs({7, 1, 8000, 8}, 1000), "");
    // Empty and in need of conversion as well, while the other clip without samples is already in
    // the output format.
    add("0 samples of mono", clipAs({1, 1, 22050, 16}, 0), "");
    // SDL 1.2 has no 32-bit sample formats, so SDL's loader refuses what
    // it would decode to them.
    add("32-bit float", clipAs({3, 2, 44100, 32}, 1000), "Unsupported 32-bit PCM data format");
    add("24-bit", clipAs({1, 2, 48000, 24}, 1000), "Unsupported 32-bit PCM data format");
    // Too long to keep: 250 s once converted from 1 Hz, and 61 s as it is.
    add("1000 bytes at 1 Hz", clipAs({1, 2, 1, 16}, 250), "it lasts 250 s at 44100 Hz; a clip may last at most 60 s");
    // 61 * 44100 = 2690100 frames are about 10.8 million bytes, far below the file size limit, so
    // only the duration can be the reason for refusal.
    add("61 seconds", clipAs(pcm, 61 * 44100), "it lasts 61 s; a clip may last at most 60 s");
    return cases;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<std::string> &dataFiles() {
    static const std::vector<std::string> files = {"logoscreen.bmp", "font4x6.bmp",    "citee2.bmp",     "charseq.bmp",
                                                   "aimap.bmp",      "camera_in.wav", "camera_out.wav", "twang.wav"};
    return files;
}

// A name that does not end in ".wav" is treated as a picture. The common cases come first, then
// the groups for that kind in the order they are added.
std::vector<DataCase> casesFor(const std::string &file) {
    std::vector<DataCase> cases = commonCases(file);
    std::vector<std::vector<DataCase>> more;
    if (isClip(file)) {
        more.push_back(clipCases(file));
    } else {
        more.push_back(pictureCases(file));
        more.push_back(pictureLayoutCases(file));
        more.push_back(pictureSizeCases(file));
    }
    for (std::vector<DataCase> &group : more) cases.insert(cases.end(), group.begin(), group.end());
    return cases;
}

// Every map here is a well-formed 8-bit picture of the right size, so the game gets past the
// format checks and has to judge the values: 0 open ground, 1 wall, 2 threat spawn, 3 VIP, 4
// waypoint, 5 pedestrian spawn.
std::vector<DataCase> aiMapBreaches() {
    const std::string file = "aimap.bmp";
    // The generated map with `change` applied to its indices, saved as it was.
    auto mapWith = [](std::function<void(IndexedPicture &)> change) -> Maker {
        // The change is held by value, and the changes below capture the helpers with [=], because
        // these makers run after aiMapBreaches has returned.
        return [change](const std::string &path, const std::string &generated) {
            IndexedPicture map = readIndexedPicture(generated);
            change(map);
            writeBytesTo(path, encodeBmp(map, {}));
        };
    };
    auto replaceAll = [](IndexedPicture &m, uint8_t from, uint8_t to) {
        for (uint8_t &v : m.index)
            if (v == from) v = to;
    };
    // A pixel deep inside a wall block of the generated city.
    auto insideWall = [](const IndexedPicture &m, int *x, int *y) {
        // The margin of 2 keeps the 5x5 window inside the map. The search takes the first match in
        // row order; without one, x and y keep the caller's values, so the generated map needs a
        // wall block at least 5x5 pixels large.
        for (int row = 2; row < m.height - 2; row++)
            for (int column = 2; column < m.width - 2; column++) {
                bool solid = true;
                // Both loops also test `solid`, so the first pixel that is not wall ends the
                // window.
                for (int dy = -2; dy <= 2 && solid; dy++)
                    for (int dx = -2; dx <= 2 && solid; dx++) solid = m.index[(row + dy) * m.width + column + dx] == 1;
                if (solid) {
                    *x = column;
                    *y = row;
                    return;
                }
            }
    };
    auto fillOpen = [](IndexedPicture &m, uint8_t value, int count) {
        // Takes open pixels from the top-left in row order and stops early when the map has fewer
        // than `count`.
        for (size_t i = 0; i < m.index.size() && count > 0; i++)
            if (m.index[i] == 0) m.index[i] = value, count--;
    };
    return {
        {"no threat spawn point", file, mapWith([=](IndexedPicture &m) { replaceAll(m, 2, 0); }), "no threat spawn point \\(value 2\\)"},
        {"no VIP point", file, mapWith([=](IndexedPicture &m) { replaceAll(m, 3, 0); }), "no VIP point \\(value 3\\)"},
        {"no pedestrian spawn point", file, mapWith([=](IndexedPicture &m) { replaceAll(m, 5, 0); }),
         "no pedestrian spawn point \\(value 5\\)"},
        {"a spawn point walled in", file, mapWith([=](IndexedPicture &m) {
             int x = 0, y = 0;
             insideWall(m, &x, &y);
             // Two wall pixels surround the point on every side, so no line of sight can leave it.
             m.index[y * m.width + x] = 5;
         }),
         "spawn point at \\([0-9]+, [0-9]+\\) sees no waypoint"},
        {"a waypoint walled in", file, mapWith([=](IndexedPicture &m) {
             int x = 0, y = 0;
             insideWall(m, &x, &y);
             m.index[y * m.width + x] = 4;
         }),
         "waypoint at \\([0-9]+, [0-9]+\\) sees no other waypoint"},
        {"two VIP points 10 apart", file, mapWith([=](IndexedPicture &m) {
             int first = -1;
             for (size_t i = 0; i < m.index.size(); i++)
                 if (m.index[i] == 3) {
                     // Remembers the first VIP point while the loop clears them all, so that no
                     // distant one is left to satisfy the rule.
                     if (first < 0) first = static_cast<int>(i);
                     m.index[i] = 0;
                 }
             m.index[first] = 3;
             // The index counts pixels along a row, so 10 more is 10 columns to the right, below
             // the 20 required. The map must have a VIP point to begin with, at least 10 columns
             // from its right edge.
             m.index[first + 10] = 3;
         }),
         "VIP point at \\([0-9]+, [0-9]+\\) has no other VIP point 20 or more away"},
        {"20000 more waypoints", file, mapWith([=](IndexedPicture &m) { fillOpen(m, 4, 20000); }),
         "[0-9]+ waypoints \\(value 4\\), at most 1024"},
        {"every open pixel a waypoint", file, mapWith([=](IndexedPicture &m) { replaceAll(m, 0, 4); }),
         "[0-9]+ waypoints \\(value 4\\), at most 1024"},
        {"30000 more pedestrian spawn points", file, mapWith([=](IndexedPicture &m) { fillOpen(m, 5, 30000); }),
         "[0-9]+ spawn points \\(values 2, 3 and 5\\), at most 2048"},
        {"values 6 to 255 as open ground", file, mapWith([=](IndexedPicture &m) {
             // The remainder is taken before the sum: k from 0 to 249 gives 6 to 255, then 250
             // starts again at 6. No open pixel can thus turn into one of the values 1 to 5 that
             // have a meaning.
             int k = 0;
             for (uint8_t &v : m.index)
                 if (v == 0) v = static_cast<uint8_t>(6 + k++ % 250);
         }),
         ""},
    };
}
