// Runs one row of the outside-the-lab table: makes its files, runs its program headless and checks what it said and left.
#include "outside_the_lab_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// The placeholders of a row and what they stand for in the folder `dir`.
std::vector<std::pair<std::string, std::string>> placeholders(const std::string &dir) {
    return {
        {"{dir}", dir},
        {"{journal}", sourceDir() + "/tests/journals/catch.wpj"},
        {"{lines}", sourceDir() + "/tests/journals/catch.lines"},
    };
}

// The search resumes behind the inserted value, so a value that itself contains the name is not
// expanded again and the loop ends.
std::string replaced(std::string text, const std::string &name, const std::string &value) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
    }
    return text;
}

// For paths, arguments and environment entries, where values go in unescaped; text without a
// placeholder comes back unchanged.
std::string fill(std::string text, const std::string &dir) {
    for (const auto &[name, value] : placeholders(dir)) text = replaced(text, name, value);
    return text;
}

// A row's line with its placeholders filled as literal text.
std::string fillPattern(std::string pattern, const std::string &dir) {
    // Values are escaped before they go in, so the dot in catch.wpj matches only a dot, while the
    // rest of the row's line keeps its meaning as a regular expression.
    for (const auto &[name, value] : placeholders(dir)) pattern = replaced(pattern, name, literal(value));
    return pattern;
}

// Looks at the folder and its data folder only, not deeper, and takes names, not contents.
// Directory order is unspecified, so the names are sorted to let two listings be compared.
std::vector<std::string> listing(const std::string &dir) {
    std::vector<std::string> names;
    for (const std::string &folder : {dir, dir + "/data"}) {
        for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string programPath(const std::string &program) {
    return program == "watchpost" ? std::string(WATCHPOST_NOMENU_BINARY) : toolBinary(program);
}

void checkSaid(const Said &said, const std::string &dir, const std::string &err) {
    // A row without a line makes no claim about standard error.
    if (said.line.empty()) return;
    const std::string pattern = fillPattern(said.line, dir);
    const std::regex wanted(pattern);
    const std::vector<std::string> own = ownLines(err);
    if (said.alone) {
        EXPECT_EQ(own.size(), 1u) << "exactly one line: " << err;
        // The size is tested again because the expectation above does not stop the test, and
        // own[0] must not be read from an empty list.
        EXPECT_TRUE(own.size() == 1 && std::regex_match(own[0], wanted)) << "said:\n" << err << "expected: " << pattern;
        // Checked on the raw text, since splitting into lines has dropped the line ends.
        EXPECT_TRUE(!err.empty() && err.back() == '\n') << "the line is not ended: " << err;
    } else {
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const std::string &line) { return std::regex_match(line, wanted); }))
            << "no line " << pattern << " in:\n" << err;
    }
}

void check(const Afterwards &a, const std::string &dir, const std::vector<std::string> &before) {
    const std::string path = fill(a.path, dir);
    const std::string other = fill(a.other, dir);
    switch (a.kind) {
    case Afterwards::SameBytes:
        EXPECT_EQ(readFile(path), readFile(other)) << path << " was changed";
        break;
    case Afterwards::Absent:
        // symlink_status does not follow links, so even a link that points nowhere counts as
        // created.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path << " was created";
        break;
    case Afterwards::NothingNew:
        EXPECT_EQ(listing(dir), before) << "a refused run created a file";
        break;
    case Afterwards::ReplaysToLines:
    case Afterwards::ReplaysCleanly: {
        // This file lands in the case's own folder, so a NothingNew check placed after a replay in
        // the same row would count it as new.
        const std::string replayed = dir + "/replayed.lines";
        ProcessResult r = runProcess({toolBinary("watchpost-replay"), path, "--lines", replayed, "--data", dir}, {}, dir);
        EXPECT_EQ(r.status, 0) << path << " does not replay: " << r.err;
        if (a.kind == Afterwards::ReplaysToLines) {
            // Two empty files would compare equal, so the expected lines must hold something
            // first.
            EXPECT_NE(readFile(other), "") << other << " holds no line";
            EXPECT_EQ(readFile(replayed), readFile(other)) << path << " replays to other lines than " << other;
        }
        break;
    }
    case Afterwards::LinesFrom: {
        const std::string got = readFile(path);
        const std::string whole = readFile(other);
        EXPECT_FALSE(got.empty()) << path << " holds no line";
        EXPECT_TRUE(got.empty() || got.back() == '\n') << path << " ends in half a line";
        // The output must be a proper beginning of the whole: with "a\nb\nc\n" expected, "a\nb\n"
        // passes (4 bytes against 6, same first 4), but the full text fails here.
        EXPECT_LT(got.size(), whole.size()) << "the run was not stopped early";
        EXPECT_EQ(whole.compare(0, got.size(), got), 0) << path << " is not where " << other << " begins";
        break;
    }
    case Afterwards::WholeLines: {
        const std::string got = readFile(path);
        EXPECT_GE(std::count(got.begin(), got.end(), '\n'), 2) << path << ": " << got;
        EXPECT_TRUE(!got.empty() && got.back() == '\n') << path << " ends in half a line";
        break;
    }
    }
}

} // namespace

// Braces are left unescaped, so a placeholder such as {dir} inside a literal text can still be
// found and filled later.
std::string literal(const std::string &text) { return std::regex_replace(text, std::regex(R"([.^$|()\[\]*+?\\])"), R"(\$&)"); }

void runRow(const Row &row) {
    const std::string dir = makeGameDir();
    // Done in the row's order, so a later entry may link to or copy an earlier one.
    for (const Prepared &p : row.prepare) {
        const std::string path = fill(p.path, dir);
        const std::string from = fill(p.from, dir);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        switch (p.kind) {
        // Copying and linking throw when the path already exists; only a Made entry, which gets
        // the path itself, can replace a generated data file.
        case Prepared::Copy: std::filesystem::copy_file(from, path); break;
        case Prepared::Symlink: std::filesystem::create_symlink(from, path); break;
        case Prepared::HardLink: std::filesystem::create_hard_link(from, path); break;
        case Prepared::Made: p.make(path); break;
        }
    }
    // Taken after the preparations and before the run, so that the row's own files do not count as
    // new.
    const std::vector<std::string> before = listing(dir);
    std::vector<std::string> argv = {programPath(row.program)};
    for (const std::string &arg : row.args) argv.push_back(fill(arg, dir));
    std::vector<std::string> env = HeadlessGame;
    for (const std::string &e : row.env) env.push_back(fill(e, dir));
    RunPlan plan = row.plan;
    // The plan is copied because the row is const and this path, too, may hold a placeholder.
    plan.signalWhenLineIn = fill(plan.signalWhenLineIn, dir);
    // The limit is the helper's, not an assertion on time: a run that hangs
    // is killed and fails below.
    ProcessResult r = runProcessWith(argv, env, dir, 90000, plan);

    SCOPED_TRACE(row.name + ": " + testing::PrintToString(argv));
    EXPECT_FALSE(r.timedOut) << "still running after 90 s";
    EXPECT_EQ(r.status, row.status) << r.err;
    checkSaid(row.said, dir, r.err);
    // A refused output is refused before SDL starts: its one line is all
    // of standard error, SDL's notices included.
    if (row.status == 2) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "a refusal is one line: " << r.err;
    }
    // These checks read files in the folder, so it is removed only after the last of them.
    for (const Afterwards &a : row.after) check(a, dir, before);
    removeGameDir(dir);
}
