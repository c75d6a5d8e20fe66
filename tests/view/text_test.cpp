// Bitmap text drawn with the generated font, checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "view_test_support.h"
#include "view/text.h"

namespace {

const Uint16 background = 0x1234;

class TextTest : public testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        openDummyScreen();
        loadTestFonts();
        fillScreen(background);
    }
    void TearDown() override {
        freeTestFonts();
    }

    // Ink of the glyph for code at (column, row) of its cell, read from the font itself.
    static bool ink(int code, int column, int row) {
        SDL_Surface *font = game.fonts[Black];
        if (column < 0 || column > 3 || row < 0 || row > 5) return false;
        int y = (code - 32) * 6 + row;
        if (y < 0 || y >= font->h) return false;
        return static_cast<Uint8 *>(font->pixels)[y * font->pitch + column] == 0;
    }

    // Every pixel of the 4x6 cell at (x, y) is ink colour where the glyph has ink and untouched elsewhere.
    void expectGlyph(int code, int x, int y, Uint16 colour) {
        for (int row = 0; row < 6; row++)
            for (int column = 0; column < 4; column++)
                EXPECT_EQ(screenPixel(x + column, y + row), ink(code, column, row) ? colour : background)
                    << "code " << code << " at " << column << "," << row;
    }

    void expectUntouched(int x, int y, int w, int h) {
        for (int row = y; row < y + h; row++)
            for (int column = x; column < x + w; column++) ASSERT_EQ(screenPixel(column, row), background);
    }
};

TEST_F(TextTest, FontCoversEveryPrintableCodeWithDistinctGlyphs) {
    SDL_Surface *font = game.fonts[Black];
    EXPECT_EQ(font->format->BitsPerPixel, 8);
    EXPECT_GE(font->h / 6, 95);
    std::string seen[127];
    for (int code = 33; code <= 126; code++) {
        std::string bits;
        for (int row = 0; row < 6; row++)
            for (int column = 0; column < 4; column++) bits += ink(code, column, row) ? '#' : '.';
        EXPECT_NE(bits.find('#'), std::string::npos) << "no ink for code " << code;
        for (int other = 33; other < code; other++) EXPECT_NE(seen[other], bits) << code << " looks like " << other;
        seen[code] = bits;
    }
    for (int row = 0; row < 6; row++) EXPECT_FALSE(ink(' ', 0, row) || ink(' ', 1, row) || ink(' ', 2, row));
}

TEST_F(TextTest, ColouredTextPutsInkOnlyWhereTheGlyphHasIt) {
    struct Case {
        int colour;
        int r, g, b;
    } cases[] = {{Black, 0, 0, 0}, {White, 255, 255, 255}, {Green, 0, 255, 0}, {Yellow, 255, 255, 0}, {Red, 255, 0, 0}};
    int y = 10;
    for (const Case &c : cases) {
        drawText(10, y, c.colour, "A%d", 7);
        expectGlyph('A', 10, y, rgb565(c.r, c.g, c.b));
        expectGlyph('7', 14, y, rgb565(c.r, c.g, c.b));
        y += 10;
    }
}

TEST_F(TextTest, CodesOutsideTheFontDrawNothingButAdvance) {
    drawText(20, 30, White, "A\tB\x7f" "C\xc8" "D");
    expectGlyph('A', 20, 30, rgb565(255, 255, 255));
    expectUntouched(24, 30, 4, 6);  // tab
    expectGlyph('B', 28, 30, rgb565(255, 255, 255));
    expectUntouched(32, 30, 4, 6);  // 127: past the last cell
    expectGlyph('C', 36, 30, rgb565(255, 255, 255));
    expectUntouched(40, 30, 4, 6);  // 200
    expectGlyph('D', 44, 30, rgb565(255, 255, 255));
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    drawText(0, 0, White, "%s", "");
    expectUntouched(0, 0, 320, 240);
}

TEST_F(TextTest, ShadowIsBlackOneDownRightWithWhiteOnTop) {
    drawShadowText(50, 60, "%s", "W");
    Uint16 white = rgb565(255, 255, 255), black = rgb565(0, 0, 0);
    for (int row = -1; row < 8; row++) {
        for (int column = -1; column < 6; column++) {
            Uint16 expected = background;
            if (ink('W', column, row)) expected = white;
            else if (ink('W', column - 1, row - 1)) expected = black;
            EXPECT_EQ(screenPixel(50 + column, 60 + row), expected) << column << "," << row;
        }
    }
}

TEST_F(TextTest, GlyphsAreCutAtTheScreenEdgeAndThePenGoesOn) {
    drawText(236, 200, White, "%s", "ABCDEFGHIJKLMNOPQRST");
    expectGlyph('A', 236, 200, rgb565(255, 255, 255));
    expectGlyph('T', 312, 200, rgb565(255, 255, 255)); // 236 + 19 * 4: the last glyph ends at 315
    fillScreen(background);
    drawText(318, 236, White, "%s", "MM");
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 2; column++)
            EXPECT_EQ(screenPixel(318 + column, 236 + row), ink('M', column, row) ? rgb565(255, 255, 255) : background);
}

// SDL moves a clipped destination rectangle onto the screen; the pen must
// not follow it, so text starting off the top-left still lands where it should.
TEST_F(TextTest, TextStartingOffTheTopLeftKeepsItsPen) {
    drawText(-6, -3, White, "%s", "AB");
    for (int row = 0; row < 8; row++)
        for (int column = 0; column < 10; column++) {
            bool inked = ink('B', column + 2, row + 3); // B's cell starts at (-2, -3)
            EXPECT_EQ(screenPixel(column, row), inked ? rgb565(255, 255, 255) : background) << column << "," << row;
        }
}

// Text is written straight into the screen rather than blitted glyph by
// glyph; every pixel must be the one SDL's own blit gives, wherever the
// text is cut: by each edge, a corner, codes outside the font, a pen far
// off the screen, and a clip rectangle of the screen's own.
TEST_F(TextTest, TextIsPixelForPixelSdlsBlitOfEachGlyph) {
    struct Case {
        int x, y;
        SDL_Rect clip;
    } cases[] = {
        {-3, 5, {0, 0, 320, 240}},     {317, 100, {0, 0, 320, 240}},  {40, -4, {0, 0, 320, 240}},
        {40, 237, {0, 0, 320, 240}},   {-2, -5, {0, 0, 320, 240}},    {318, 238, {0, 0, 320, 240}},
        {-400, 50, {0, 0, 320, 240}},  {100, 300, {0, 0, 320, 240}},  {30, 20, {33, 22, 9, 3}},
        {30, 20, {0, 0, 0, 0}},
    };
    const char *text = "Ag\x7f 0\t\xc8~ Zq";
    SDL_Surface *expected = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, game.screen->format->Rmask,
                                                 game.screen->format->Gmask, game.screen->format->Bmask, 0);
    ASSERT_NE(expected, nullptr);
    for (const Case &c : cases) {
        for (int colour : {Black, Yellow}) {
            SDL_Rect clip = c.clip;
            SDL_SetClipRect(game.screen, &clip);
            fillScreen(background);
            for (int i = 0; text[i] != '\0'; i++) {
                SDL_Rect source = {0, static_cast<Sint16>(static_cast<unsigned char>(text[i]) * 6 - 192), 4, 6};
                SDL_Rect dest = {static_cast<Sint16>(c.x + 4 * i), static_cast<Sint16>(c.y), 4, 6};
                SDL_BlitSurface(game.fonts[colour], &source, game.screen, &dest);
            }
            for (int y = 0; y < 240; y++)
                for (int x = 0; x < 320; x++) surfacePixel(expected, x, y) = screenPixel(x, y);
            fillScreen(background);
            drawText(c.x, c.y, colour, "%s", text);
            SDL_SetClipRect(game.screen, nullptr);
            for (int y = 0; y < 240; y++)
                for (int x = 0; x < 320; x++)
                    ASSERT_EQ(screenPixel(x, y), surfacePixel(expected, x, y))
                        << "text at " << c.x << "," << c.y << ", pixel " << x << "," << y;
        }
    }
    SDL_FreeSurface(expected);
}

// Text in a learned font is drawn from the glyphs' masks; it must give the
// pixels of the general drawing, which the test above holds to SDL's blit,
// for every code at every place a glyph can be cut or not, and for glyphs
// the masks cannot draw: more than one ink, cells partly or wholly past the
// font's end. A font changed and learned again is drawn as it is now.
TEST_F(TextTest, LearnedGlyphsDrawWhatTheGeneralDrawingDraws) {
    // Two inks in some glyphs, and a font that ends inside the cell of '~'.
    SDL_Surface *font = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 94 * 6 + 3, 8, 0, 0, 0, 0);
    ASSERT_NE(font, nullptr);
    SDL_Color colours[3] = {{255, 255, 0, 0}, {1, 2, 3, 0}, {0, 0, 255, 0}};
    SDL_SetColors(font, colours, 0, 3);
    SDL_SetColorKey(font, SDL_SRCCOLORKEY, FontTransparentIndex);
    auto paint = [&](int salt) {
        for (int y = 0; y < font->h; y++)
            for (int x = 0; x < font->w; x++) {
                const int v = (x * 7 + y * 3 + salt) % 5;
                static_cast<Uint8 *>(font->pixels)[y * font->pitch + x] = v == 0 ? 0 : (v == 1 && y % 13 == 0 ? 2 : 1);
            }
    };
    std::string every;
    for (int code = 1; code < 256; code++) every += static_cast<char>(code);
    struct Place {
        int x, y;
        SDL_Rect clip;
    } places[] = {
        {0, 0, {0, 0, 320, 240}},      {-3, 5, {0, 0, 320, 240}},     {2, -4, {0, 0, 320, 240}},
        {-700, 221, {0, 0, 320, 240}}, {-1000, 234, {0, 0, 320, 240}}, {-330, 94, {31, 97, 101, 9}},
        {-20, 90, {31, 97, 101, 9}},   {32767, 10, {0, 0, 320, 240}},  {318, 228, {0, 0, 320, 240}},
    };
    SDL_Surface *const loadedRed = game.fonts[Red];
    SDL_Surface *fonts[2] = {font, game.fonts[Green]};
    for (SDL_Surface *tried : fonts) {
        for (int salt : {0, 3}) {
            if (tried == font) paint(salt);
            for (const Place &p : places) {
                SCOPED_TRACE(testing::Message() << "salt " << salt << " at " << p.x << "," << p.y);
                game.fonts[Red] = tried;
                std::vector<Uint16> general;
                std::vector<Uint16> learnedPixels;
                for (bool learn : {false, true}) {
                    if (learn) learnFontGlyphs(tried);
                    else forgetFontGlyphs(tried);
                    SDL_Rect clip = p.clip;
                    SDL_SetClipRect(game.screen, &clip);
                    fillScreen(background);
                    // Each line a pixel further left and its codes turned
                    // on by 37, so that codes meet each edge at each column.
                    for (int line = 0; line < 8; line++) {
                        const size_t turn = 37 * line % every.size();
                        const std::string turned = every.substr(turn) + every.substr(0, turn);
                        drawText(p.x - line, p.y + 7 * line, Red, "%s", turned.c_str());
                    }
                    SDL_SetClipRect(game.screen, nullptr);
                    std::vector<Uint16> &out = learn ? learnedPixels : general;
                    for (int y = 0; y < 240; y++)
                        for (int x = 0; x < 320; x++) out.push_back(screenPixel(x, y));
                }
                ASSERT_EQ(learnedPixels, general);
            }
        }
    }
    // Written to after learning, the font still draws what was learned: the
    // comparisons above did draw from the masks. (A, C and E have one ink.)
    game.fonts[Red] = font;
    learnFontGlyphs(font);
    auto drawn = [&] {
        fillScreen(background);
        drawText(0, 0, Red, "%s", "ACE");
        std::vector<Uint16> out;
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 12; x++) out.push_back(screenPixel(x, y));
        return out;
    };
    const std::vector<Uint16> before = drawn();
    paint(1);
    EXPECT_EQ(drawn(), before);
    forgetFontGlyphs(font);
    EXPECT_NE(drawn(), before);
    game.fonts[Red] = loadedRed;
    forgetFontGlyphs(font);
    SDL_FreeSurface(font);
}

TEST_F(TextTest, OverlongTextIsCutAtTheBufferNotOverrun) {
    std::string longText(10000, 'X');
    drawText(0, 100, White, "%s", longText.c_str());
    drawShadowText(0, 110, "%s", longText.c_str());
    expectGlyph('X', 0, 100, rgb565(255, 255, 255));
}

TEST_F(TextTest, StatusBarShowsTheNumberOnlyWhenNotZero) {
    Uint16 white = rgb565(255, 255, 255), black = rgb565(0, 0, 0);
    for (int number : {0, -3}) {
        fillScreen(background);
        showStatus("Loading..", number, 2);
        for (int y = 20; y < 30; y++) {
            EXPECT_EQ(screenPixel(0, y), white);
            EXPECT_EQ(screenPixel(89, y), white);
            EXPECT_EQ(screenPixel(90, y), background);
        }
        EXPECT_EQ(screenPixel(0, 19), background);
        EXPECT_EQ(screenPixel(0, 30), background);
        expectUntouched(90, 0, 230, 240);
        // "Loading.." is 9 characters from x 1; the number's " (" follows at x 37.
        for (int row = 0; row < 6; row++)
            for (int column = 0; column < 4; column++) {
                bool inked = number != 0 && ink('(', column, row);
                EXPECT_EQ(screenPixel(41 + column, 21 + row), inked ? black : white);
                EXPECT_EQ(screenPixel(1 + column, 21 + row), ink('L', column, row) ? black : white);
            }
    }
}

TEST(TextWithoutFont, StatusDoesNothingBeforeTheFontIsLoaded) {
    resetGameState();
    openDummyScreen();
    fillScreen(background);
    showStatus("Loading..", 0, 0);
    EXPECT_EQ(screenPixel(0, 0), background);
}

} // namespace
