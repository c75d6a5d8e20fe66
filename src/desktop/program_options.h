// The one way the game and every tool read their command lines: options, help, version and refusals alike.
#pragma once

#include <cstdio>

// One option a program takes: "--scale" with a value named "N", or a switch
// (value null).
struct ProgramOption {
    const char *name;
    const char *value;
};

// What a program says about itself. `help` is the whole --help text; its
// first line is the usage line that follows every refusal.
struct ProgramUsage {
    const char *program;
    const char *help;
};

enum ArgKind {
    ArgDone,    // no more arguments
    ArgOption,  // options[option], with its value when it takes one
    ArgOperand, // a plain argument (anything after "--" is one, and so is "-")
    ArgHelp,    // -h or --help
    ArgVersion, // --version
    ArgBad,     // problem holds one line naming what is wrong
};

struct Arg {
    ArgKind kind;
    int option;        // index into the table, or -1
    const char *value; // the option's value or the operand; points into argv
    char problem[240];
};

// Walks argv from argv[1]. "--name VALUE" and "--name=VALUE" both give a
// value; an empty value counts as none.
struct ArgReader {
    int argc;
    char **argv;
    int next;
    bool operandsOnly; // after "--"
};

ArgReader argReader(int argc, char **argv);
Arg nextArg(ArgReader *reader, const ProgramOption *options, int count);

// The usage line alone: the help text's first line.
void printUsageLine(const ProgramUsage &usage, FILE *to);

// Answers -h/--help (the help on standard output) and --version ("PROGRAM
// VERSION") with status 0, and a bad command line with "PROGRAM: problem" and
// the usage line on standard error and status 2; returns for anything else.
void answerCommonArg(const ProgramUsage &usage, const Arg &arg);

// "PROGRAM: problem", the usage line, status 2.
[[noreturn]] void refuseCommandLine(const ProgramUsage &usage, const char *problem);

// A command line of operands alone (and help and version): at most `most` of
// them into `operands`, refused with `tooMany` past that; returns how many
// were given.
int readOperands(const ProgramUsage &usage, int argc, char **argv, const char **operands, int most, const char *tooMany);

// A whole number from min to max, or false with the refusal in `problem`.
bool wholeNumberArg(const char *option, const char *text, unsigned long long min, unsigned long long max,
                    unsigned long long *out, char *problem, int problemSize);
