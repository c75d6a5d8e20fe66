// The tools against the game on every bad picture: watchpost-mapcheck's verdict
// is the real game's, and watchpost-contactsheet refuses what the game refuses
// in the game's words, or draws a sheet; neither ever crashes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "bad_data_cases.h"
#include "file_bytes.h"
#include "game_run.h"

namespace {

// Every AI map the hostile table holds: what the game makes of it is in the
// table, but here the game is run on it too, so the check is against the
// game itself rather than against the table.
std::vector<DataCase> aiMapCases() {
    std::vector<DataCase> cases = casesFor("aimap.bmp");
    std::vector<DataCase> breaches = aiMapBreaches();
    cases.insert(cases.end(), breaches.begin(), breaches.end());
    // The generated map in RLE8 with a palette of `colours`: SDL decodes it
    // whole, but the game refuses a pixel past the palette, and the map's
    // waypoints (4) and pedestrian spawns (5) are past a palette of 4.
    auto rleWithPalette = [](uint32_t colours) {
        return [colours](const std::string &path, const std::string &generated) {
            std::string bytes = encodeBmp(readIndexedPicture(generated), {8, 1});
            poke32(bytes, BmpColoursUsed, colours);
            writeBytesTo(path, bytes);
        };
    };
    cases.push_back({"RLE8 with a palette of 4 colours", "aimap.bmp", rleWithPalette(4), "has colour [45], but its palette holds 4"});
    cases.push_back({"RLE8 with a palette of 6 colours", "aimap.bmp", rleWithPalette(6), ""});
    return cases;
}

// The game's line after "Unable to load data/aimap.bmp: ", or empty when it loads.
std::string gameProblem(const ProcessResult &game, const std::string &file) {
    const std::string prefix = "Unable to load data/" + file + ": ";
    if (game.status == 0 || game.err.rfind(prefix, 0) != 0) return "";
    return game.err.substr(prefix.size(), game.err.find('\n') - prefix.size());
}

TEST(ToolsAgainstTheGame, MapCheckGivesTheGamesVerdictOnEveryMap) {
    for (const DataCase &c : aiMapCases()) {
        SCOPED_TRACE(c.name);
        std::string dir = makeGameDir();
        c.make(dir + "/data/aimap.bmp", buildDir() + "/data/aimap.bmp");
        ProcessResult game = runGameIn(dir);
        ProcessResult check = runProcess({toolBinary("watchpost-mapcheck"), dir + "/data/aimap.bmp"}, {}, buildDir());
        removeGameDir(dir);
        ASSERT_FALSE(game.timedOut);
        ASSERT_TRUE(game.status == 0 || game.status == 1) << game.err;
        EXPECT_EQ(check.status, game.status) << "the game: " << game.err << "mapcheck: " << check.err << check.out;
        if (game.status != 0) {
            // The game's own words for the first problem, wherever mapcheck lists it.
            std::string problem = gameProblem(game, "aimap.bmp");
            ASSERT_FALSE(problem.empty()) << game.err;
            EXPECT_NE(check.err.find(problem), std::string::npos) << "the game: " << problem << "\nmapcheck: " << check.err;
            EXPECT_EQ(check.out, "");
        } else {
            EXPECT_NE(check.out.find(": a good AI map: "), std::string::npos) << check.out;
        }
    }
}

// A sheet is drawn: a picture SDL reads, as wide as the sheet is made.
void expectSheet(const std::string &path) {
    SDL_Surface *sheet = SDL_LoadBMP(path.c_str());
    ASSERT_NE(sheet, nullptr) << SDL_GetError();
    EXPECT_EQ(sheet->w, 800);
    EXPECT_GT(sheet->h, 600);
    SDL_FreeSurface(sheet);
}

// Every bad or unusual picture of the hostile table in the folder the sheet
// is drawn from (too small, too deep, malformed, not a file at all), and
// pictures smaller than the sheet once assumed.
TEST(ToolsAgainstTheGame, ContactSheetRefusesWhatTheGameRefusesInOneLine) {
    std::vector<DataCase> cases;
    for (const char *file : {"charseq.bmp", "citee2.bmp", "logoscreen.bmp", "aimap.bmp", "font4x6.bmp"}) {
        std::vector<DataCase> more = casesFor(file);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    std::vector<DataCase> breaches = aiMapBreaches();
    cases.insert(cases.end(), breaches.begin(), breaches.end());
    int drawn = 0;
    for (const DataCase &c : cases) {
        SCOPED_TRACE(c.file + ", " + c.name);
        std::string dir = makeGameDir();
        c.make(dir + "/data/" + c.file, buildDir() + "/data/" + c.file);
        std::string out = dir + "/sheet.bmp";
        ProcessResult r = runProcess({toolBinary("watchpost-contactsheet"), dir + "/data", out}, {}, buildDir());
        if (c.problem.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            if (r.status == 0) {
                expectSheet(out);
                drawn++;
            }
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
            const std::string prefix = "watchpost-contactsheet: Unable to load " + dir + "/data/" + c.file + ": ";
            ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
            ASSERT_EQ(r.err.find('\n'), r.err.size() - 1) << "exactly one line: " << r.err;
            std::string problem = r.err.substr(prefix.size(), r.err.size() - prefix.size() - 1);
            EXPECT_TRUE(std::regex_search(problem, std::regex(c.problem))) << "problem: " << problem << "\nthe game's: " << c.problem;
            EXPECT_NE(access(out.c_str(), F_OK), 0) << "no sheet for a refused folder";
        }
        removeGameDir(dir);
    }
    // The table holds pictures the game accepts too (other layouts, a wider sprite sheet, a 1x1 logo).
    EXPECT_GT(drawn, 10);
}

} // namespace
