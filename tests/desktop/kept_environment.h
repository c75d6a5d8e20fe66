// Environment variables a test changes, put back as they were when it ends.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

// The constructor notes each named variable's value and whether it was set; the destructor writes
// these back, unsetting those that were unset instead of leaving them empty. Create it before the
// test's first change to the variables.
struct KeptEnvironment {
    struct Kept {
        std::string name;
        bool set;
        std::string value;
    };
    std::vector<Kept> kept;
    explicit KeptEnvironment(std::initializer_list<const char *> names) {
        for (const char *name : names) {
            const char *value = getenv(name);
            kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
    }
    ~KeptEnvironment() {
        for (const Kept &k : kept) {
            if (k.set) {
                setenv(k.name.c_str(), k.value.c_str(), 1);
            } else {
                unsetenv(k.name.c_str());
            }
        }
    }
};
