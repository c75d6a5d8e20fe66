// The table of bad and unusual data files, each with what the game must do with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One data file put in place of the generated one.
struct DataCase {
    std::string name;   // what the file is, for the report
    std::string file;   // which of the eight files it replaces
    // Writes the replacement at `path` (or removes it); `generated` is the
    // path of the generated file it stands for.
    std::function<void(const std::string &path, const std::string &generated)> make;
    // A regular expression for the problem named after "Unable to load
    // data/<file>: ", or empty when the game must accept the file and run.
    std::string problem;
};

// Every case for one file: the common ones for its kind and its own.
std::vector<DataCase> casesFor(const std::string &file);

// Every breach of what the game needs of an AI map, on the generated one.
std::vector<DataCase> aiMapBreaches();

// The eight data files.
const std::vector<std::string> &dataFiles();
