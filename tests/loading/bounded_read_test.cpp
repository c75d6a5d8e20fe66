// The one reader of files: a plain file within its kind's size is read whole or opened; anything else is refused unread.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "loading/data_file.h"
#include "test_support.h"

namespace {

// A small bound, so that a file of exactly the bound and one past it are cheap.
constexpr FileKind SmallKind = {4096, "a small file"};

// One row of the table that drives both parameterized tests. `problem` chooses the branch: empty
// means the file must be accepted and its content equal `bytes`; otherwise the refusal text must
// match it exactly and `bytes` is not looked at.
struct ReaderCase {
    std::string name;
    std::function<void(const std::string &path)> make; // makes the file at `path`
    FileKind kind;
    std::string problem; // empty: read whole
    std::string bytes;   // what a file read whole holds
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase; failures then show the case's name instead of a dump of the object.
void PrintTo(const ReaderCase &c, std::ostream *os) { *os << c.name; }

// A failed ASSERT returns only from this function, not from its caller, but it still marks the
// running test as failed.
void writeText(const std::string &path, const std::string &text) {
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(fclose(file), 0);
}

// truncate() extends the empty file with a hole that reads as zeros, so even the case of 100663297
// bytes writes no data, and ExactlyTheBound can expect 4096 NULs.
void writeSparse(const std::string &path, uint64_t size) {
    writeText(path, "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

std::vector<ReaderCase> cases() {
    // Texts holding a NUL are built with an explicit length, since a plain C string would end
    // there. The messages spell out the bounds, so changing MaxDataFileBytes (100663296) means
    // changing its row too. Pipe has no writer: an open that waited for one would hang the test.
    std::vector<ReaderCase> plain = {
        {"Plain", [](const std::string &p) { writeText(p, std::string("BM\0\x1a\r\n end", 9)); }, SmallKind, "",
         std::string("BM\0\x1a\r\n end", 9)},
        {"Empty", [](const std::string &p) { writeText(p, ""); }, SmallKind, "", ""},
        {"ExactlyTheBound", [](const std::string &p) { writeSparse(p, 4096); }, SmallKind, "", std::string(4096, '\0')},
        {"PastTheBound", [](const std::string &p) { writeSparse(p, 4097); }, SmallKind,
         "it holds 4097 bytes; a small file may hold at most 4096", ""},
        {"PastTheDataFileBound", [](const std::string &p) { writeSparse(p, MaxDataFileBytes + 1); }, DataFileKind,
         "it holds 100663297 bytes; a data file may hold at most 100663296", ""},
        {"Pipe", [](const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, SmallKind, "it is not a plain file", ""},
        {"DevZero", [](const std::string &p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, SmallKind, "it is not a plain file", ""},
        {"Directory", [](const std::string &p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, SmallKind, "it is not a plain file", ""},
        {"Missing", [](const std::string &) {}, SmallKind, "cannot open it: No such file or directory", ""},
    };
    // A symbolic link to each is what it points to.
    std::vector<ReaderCase> all = plain;
    // Walks `plain` while appending to `all`, so no push invalidates the loop and no link to a
    // link case is made: 9 rows become 18.
    for (const ReaderCase &c : plain) {
        ReaderCase linked = c;
        linked.name = "LinkTo" + c.name;
        // Copied out because `c` refers into a local vector that is gone by the time the lambda
        // runs.
        auto make = c.make;
        linked.make = [make](const std::string &p) {
            // The target lies in the same temporary directory, so TearDown removes it too. For
            // Missing nothing is made, and the dangling link must give the same "No such file"
            // message.
            make(p + ".target");
            ASSERT_EQ(symlink((p + ".target").c_str(), p.c_str()), 0);
        };
        all.push_back(linked);
    }
    return all;
}

class BoundedReader : public testing::TestWithParam<ReaderCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/watchpost-reader-XXXXXX";
        // mkdtemp writes the final name into `pattern`, which therefore has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/file";
        // A fatal failure in here makes GoogleTest skip the test body.
        GetParam().make(path);
    }
    void TearDown() override {
        std::error_code ignored;
        // remove_all deletes symbolic links without following them, so /dev/zero is not touched.
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    std::string path;
};

TEST_P(BoundedReader, ReadsWholeOnlyAPlainFileWithinItsBound) {
    const ReaderCase &c = GetParam();
    // Junk values, so that the null and zero expected after a refusal can only come from the
    // reader clearing them.
    FileBytes file = {reinterpret_cast<Uint8 *>(1), 99};
    LoadProblem problem = {};
    int result = readBoundedFile(path.c_str(), c.kind, &file, &problem);
    if (c.problem.empty()) {
        ASSERT_EQ(result, 0) << problem.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(file.bytes), file.size), c.bytes);
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(std::string(problem.text), c.problem);
        EXPECT_EQ(file.bytes, nullptr);
        EXPECT_EQ(file.size, 0u);
    }
    freeFileBytes(&file);
}

TEST_P(BoundedReader, OpensAsAStreamOnlyAPlainFileWithinItsBound) {
    const ReaderCase &c = GetParam();
    LoadProblem problem = {};
    size_t size = 99;
    FILE *stream = openBoundedStream(path.c_str(), c.kind, &size, &problem);
    if (c.problem.empty()) {
        ASSERT_NE(stream, nullptr) << problem.text;
        EXPECT_EQ(size, c.bytes.size());
        std::string got;
        // `byte` is an int so that a 0xFF byte stays distinct from EOF.
        for (int byte; (byte = getc(stream)) != EOF;) got += static_cast<char>(byte);
        EXPECT_EQ(got, c.bytes);
        fclose(stream);
    } else {
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(std::string(problem.text), c.problem);
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, BoundedReader, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

// Only a failed open gives its error: the pad mapping and the icon go
// without a file that is not there, never without one that is refused.
TEST(BoundedReaderOpenError, IsGivenOnlyWhenTheFileCouldNotBeOpened) {
    FileBytes file;
    LoadProblem problem;
    // -1 is neither of the expected values, so a match proves that the call stored one.
    int openError = -1;
    EXPECT_EQ(readBoundedFile("/nonexistent/file", SmallKind, &file, &problem, &openError), -1);
    EXPECT_EQ(openError, ENOENT);
    openError = -1;
    EXPECT_EQ(readBoundedFile("/dev/zero", SmallKind, &file, &problem, &openError), -1);
    // Zero although the read failed: the device was refused for what it is, not because opening it
    // failed.
    EXPECT_EQ(openError, 0);
}

} // namespace
