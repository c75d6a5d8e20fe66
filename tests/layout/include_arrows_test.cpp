// Every include from one room of src/ into another is one docs/ARCHITECTURE.md allows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using AllowedTable = std::map<std::string, std::set<std::string>>;

std::string trim(const std::string &text) {
    size_t first = text.find_first_not_of(" \t`");
    size_t last = text.find_last_not_of(" \t`");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows under "## Allowed includes": "| room | a/, b/file.h, ... |".
AllowedTable readAllowedTable(const std::string &doc) {
    AllowedTable table;
    std::istringstream lines(doc);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Allowed includes";
        if (!inSection || line.rfind("|", 0) != 0) continue;
        size_t bar = line.find('|', 1);
        std::string room = trim(line.substr(1, bar - 1));
        if (room.empty() || room == "Room" || room.find_first_not_of("-") == std::string::npos) continue;
        std::string rest = line.substr(bar + 1);
        rest = rest.substr(0, rest.find('|'));
        std::set<std::string> &allowed = table[room];
        std::istringstream items(rest);
        std::string item;
        while (std::getline(items, item, ',')) {
            item = trim(item);
            if (!item.empty()) allowed.insert(item);
        }
    }
    return table;
}

bool allows(const AllowedTable &table, const std::string &room, const std::string &target) {
    std::string targetRoom = target.substr(0, target.find('/'));
    if (targetRoom == room) return true;
    auto row = table.find(room);
    if (row == table.end()) return false;
    return row->second.count(targetRoom + "/") != 0 || row->second.count(target) != 0;
}

struct Include {
    std::string file;   // relative to src/
    std::string target; // as written between the quotes
};

// What a source file includes between quotes, in its order.
std::vector<std::string> quotedIncludes(const fs::path &file) {
    std::vector<std::string> targets;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::string text = trim(line);
        if (text.rfind("#include \"", 0) == 0) targets.push_back(text.substr(10, text.find('"', 10) - 10));
    }
    return targets;
}

// What a source file includes between angle brackets, in its order.
std::vector<std::string> angleIncludes(const fs::path &file) {
    std::vector<std::string> targets;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::string text = trim(line);
        if (text.rfind("#include <", 0) == 0) targets.push_back(text.substr(10, text.find('>', 10) - 10));
    }
    return targets;
}

// Every quoted include of a source file under src/ that names a room folder.
std::vector<Include> roomIncludes(const fs::path &src, const std::set<std::string> &rooms) {
    std::vector<Include> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string &target : quotedIncludes(entry.path())) {
            if (rooms.count(target.substr(0, target.find('/'))) == 0) continue;
            found.push_back({fs::relative(entry.path(), src).generic_string(), target});
        }
    }
    return found;
}

// Whether path lies under folder (both canonical).
bool inside(const fs::path &path, const fs::path &folder) {
    std::string p = path.generic_string(), f = folder.generic_string() + "/";
    return p.rfind(f, 0) == 0;
}

// The file a quoted include of `file` names, looked for as the compiler does:
// beside the file, then in each of dirs in turn; empty if it is nowhere.
fs::path foundInclude(const fs::path &file, const std::string &target, const std::vector<fs::path> &dirs) {
    if (fs::is_regular_file(file.parent_path() / target)) return fs::canonical(file.parent_path() / target);
    for (const fs::path &dir : dirs)
        if (fs::is_regular_file(dir / target)) return fs::canonical(dir / target);
    return {};
}

std::string readWhole(const fs::path &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IncludeArrows, TheTableReadsAsWritten) {
    AllowedTable table = readAllowedTable("# Title\n| a | b |\n\n## Allowed includes\n\n| Room | May include |\n"
                                          "|------|------|\n| sim | `floor/game_state.h`, floor/saturate.h |\n"
                                          "| play | sim/, view/ |\n\n## Later\n| view | play/ |\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(allows(table, "sim", "floor/game_state.h"));
    EXPECT_TRUE(allows(table, "sim", "sim/agents.h"));
    EXPECT_FALSE(allows(table, "sim", "floor/mixer.h"));
    EXPECT_TRUE(allows(table, "play", "view/hud.h"));
    EXPECT_FALSE(allows(table, "play", "floor/mixer.h"));
    EXPECT_FALSE(allows(table, "view", "play/camera.h")); // a row outside the section counts for nothing
}

TEST(IncludeArrows, EveryIncludeBetweenRoomsIsAllowed) {
    fs::path source = WATCHPOST_SOURCE_DIR;
    AllowedTable table = readAllowedTable(readWhole(source / "docs" / "ARCHITECTURE.md"));

    // Every room has its row, and every row names a room.
    std::set<std::string> rooms;
    for (const fs::directory_entry &entry : fs::directory_iterator(source / "src"))
        if (entry.is_directory()) rooms.insert(entry.path().filename().string());
    for (const std::string &room : rooms) EXPECT_EQ(table.count(room), 1u) << "src/" << room << " has no row";
    for (const auto &row : table) {
        EXPECT_EQ(rooms.count(row.first), 1u) << "the row " << row.first << " names no folder of src/";
        for (const std::string &item : row.second) {
            bool whole = item.back() == '/';
            EXPECT_TRUE(whole ? fs::is_directory(source / "src" / item) : fs::is_regular_file(source / "src" / item))
                << row.first << " may include " << item << ", which does not exist";
        }
    }

    std::vector<Include> includes = roomIncludes(source / "src", rooms);
    EXPECT_GT(includes.size(), 100u); // the scan found the sources
    for (const Include &include : includes) {
        std::string room = include.file.substr(0, include.file.find('/'));
        EXPECT_TRUE(allows(table, room, include.target)) << "src/" << include.file << " includes " << include.target;
    }
}

// The SDL 1.2 layer is built and tested on the host too (tests/sdl12, linked
// with the layer and SDL2 alone): its files and its test's reach nothing of
// the game, not even through a relative path. Each quoted include is looked
// for as the compiler does (beside the file, then the test's include folders)
// and must be found in the layer or its test.
TEST(IncludeArrows, TheSdl12LayerAndItsHostTestIncludeNothingOfTheGame) {
    fs::path source = fs::canonical(WATCHPOST_SOURCE_DIR);
    const fs::path layer = source / "src" / "compat" / "sdl12";
    const fs::path test = source / "tests" / "sdl12";
    int seen = 0;
    for (const fs::path &folder : {layer, test}) {
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (const std::string &target : quotedIncludes(entry.path())) {
                fs::path found = foundInclude(entry.path(), target, {layer, layer / "include"});
                seen++;
                EXPECT_FALSE(found.empty()) << entry.path() << " includes " << target << ", found nowhere in the layer";
                if (!found.empty()) {
                    EXPECT_TRUE(inside(found, layer) || inside(found, test)) << entry.path() << " includes " << found;
                }
            }
        }
    }
    EXPECT_GT(seen, 5); // the scan found the files
}

// The floor every room stands on includes nothing of any room, so any room
// may use it without an arrow pointing back up: its row allows nothing, and
// each of its quoted includes, looked for as the compiler does (beside the
// file, then src/ and the generated folder on the library's include path),
// is a file of the floor or the build's generated settings, so a relative
// path ("../sim/agents.h") cannot slip past the room check either; nor can
// angle brackets (<sim/agents.h> would be found in src/ too).
TEST(IncludeArrows, TheFloorIncludesNothingOfTheRooms) {
    fs::path source = fs::canonical(WATCHPOST_SOURCE_DIR);
    const fs::path floor = source / "src" / "floor";
    const fs::path generated = fs::weakly_canonical(fs::path(WATCHPOST_BUILD_DIR) / "generated");
    AllowedTable table = readAllowedTable(readWhole(source / "docs" / "ARCHITECTURE.md"));
    ASSERT_EQ(table.count("floor"), 1u) << "docs/ARCHITECTURE.md has no row for floor";
    for (const std::string &item : table["floor"]) ADD_FAILURE() << "the floor may include " << item;
    int seen = 0;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(floor)) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        for (const std::string &target : quotedIncludes(entry.path())) {
            fs::path found = foundInclude(entry.path(), target, {source / "src", generated});
            seen++;
            EXPECT_FALSE(found.empty()) << entry.path() << " includes " << target << ", found nowhere";
            if (!found.empty()) {
                EXPECT_TRUE(inside(found, floor) || inside(found, generated)) << entry.path() << " includes " << found;
            }
        }
        for (const std::string &target : angleIncludes(entry.path())) {
            if (!fs::is_regular_file(source / "src" / target)) continue; // a system header
            EXPECT_TRUE(inside(fs::canonical(source / "src" / target), floor)) << entry.path() << " includes <" << target << ">";
        }
    }
    EXPECT_GT(seen, 3); // the scan found the files
}

} // namespace
