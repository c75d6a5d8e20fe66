// The one way the game and every tool read their command lines: options, help, version and refusals alike.
#include "desktop/program_options.h"

#include "build_config.h"

#include "floor/process_exit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `format` holds exactly one %s, which `what` fills; a long text is cut to the size of `problem`.
Arg badArg(const char *format, const char *what) {
    Arg arg = {ArgBad, -1, nullptr, {}};
    snprintf(arg.problem, sizeof arg.problem, format, what);
    return arg;
}

} // namespace

// Reading starts at 1, since argv[0] is the program's own name.
ArgReader argReader(int argc, char **argv) { return ArgReader{argc, argv, 1, false}; }

// Each call consumes one argument, or two when an option's value stands apart. `options` may be
// null when `count` is 0.
Arg nextArg(ArgReader *reader, const ProgramOption *options, int count) {
    if (reader->next >= reader->argc) return Arg{ArgDone, -1, nullptr, {}};
    const char *text = reader->argv[reader->next++];
    // A lone "-" and an empty argument count as operands.
    if (reader->operandsOnly || text[0] != '-' || text[1] == '\0') return Arg{ArgOperand, -1, text, {}};
    if (strcmp(text, "--") == 0) {
        reader->operandsOnly = true;
        // The call goes only one level deeper, because `operandsOnly` is now set: a second "--"
        // comes back as an operand.
        return nextArg(reader, options, count);
    }
    if (strcmp(text, "-h") == 0 || strcmp(text, "--help") == 0) return Arg{ArgHelp, -1, nullptr, {}};
    if (strcmp(text, "--version") == 0) return Arg{ArgVersion, -1, nullptr, {}};
    // "--name=value" names the option before the '='.
    const char *equals = strncmp(text, "--", 2) == 0 ? strchr(text, '=') : nullptr;
    // For "--scale=3" this is 7, the length of "--scale". Single-dash text is never split at '='.
    size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - text) : strlen(text);
    if (equals != nullptr && (strncmp(text, "--help=", 7) == 0 || strncmp(text, "--version=", 10) == 0)) {
        Arg arg = {ArgBad, -1, nullptr, {}};
        snprintf(arg.problem, sizeof arg.problem, "%.*s takes no value", static_cast<int>(nameLength), text);
        return arg;
    }
    for (int i = 0; i < count; i++) {
        const ProgramOption &o = options[i];
        // Comparing the lengths too means "--sca" does not pass for "--scale".
        if (strlen(o.name) != nameLength || strncmp(o.name, text, nameLength) != 0) continue;
        if (o.value == nullptr) {
            if (equals != nullptr) return badArg("%s takes no value", o.name);
            return Arg{ArgOption, i, nullptr, {}};
        }
        const char *value = nullptr;
        if (equals != nullptr) {
            value = equals + 1;
        } else if (reader->next < reader->argc) {
            // The next argument is taken whatever it looks like, so one starting with '-' becomes
            // the value and is not read as an option.
            value = reader->argv[reader->next++];
        }
        // "--name=", an empty next argument and a missing one are all refused here.
        if (value == nullptr || value[0] == '\0') return badArg("%s needs a value", o.name);
        return Arg{ArgOption, i, value, {}};
    }
    if (equals != nullptr) {
        Arg arg = {ArgBad, -1, nullptr, {}};
        snprintf(arg.problem, sizeof arg.problem, "unknown option %.*s", static_cast<int>(nameLength), text);
        return arg;
    }
    return badArg("unknown option %s", text);
}

void printUsageLine(const ProgramUsage &usage, FILE *to) {
    const char *end = strchr(usage.help, '\n');
    int length = end != nullptr ? static_cast<int>(end - usage.help) : static_cast<int>(strlen(usage.help));
    fprintf(to, "%.*s\n", length, usage.help);
}

void refuseCommandLine(const ProgramUsage &usage, const char *problem) {
    fprintf(stderr, "%s: %s\n", usage.program, problem);
    printUsageLine(usage, stderr);
    exitProcess(2);
}

// Returns without effect for options, operands and the end of the line, so a loop can pass it
// every argument.
void answerCommonArg(const ProgramUsage &usage, const Arg &arg) {
    if (arg.kind == ArgHelp) {
        fputs(usage.help, stdout);
        if (usage.help[0] != '\0' && usage.help[strlen(usage.help) - 1] != '\n') fputc('\n', stdout);
        // Help that cannot reach its reader is a failure, not an answer.
        exitProcess(fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1);
    }
    if (arg.kind == ArgVersion) {
        printf("%s %s\n", usage.program, WATCHPOST_VERSION);
        exitProcess(fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1);
    }
    if (arg.kind == ArgBad) refuseCommandLine(usage, arg.problem);
}

bool wholeNumberArg(const char *option, const char *text, unsigned long long min, unsigned long long max,
                    unsigned long long *out, char *problem, int problemSize) {
    char *end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old error would look like this
    // number's.
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    // `end == text` means no digits, and "12x" leaves `end` at the x. The minus is refused by hand
    // because strtoull accepts "-1" and wraps it to the largest value.
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value < min || value > max) {
        snprintf(problem, static_cast<size_t>(problemSize), "%s wants a whole number from %llu to %llu, not '%s'", option,
                 min, max, text);
        return false;
    }
    *out = value;
    return true;
}

// `operands` needs room for `most` pointers, which point into argv.
int readOperands(const ProgramUsage &usage, int argc, char **argv, const char **operands, int most, const char *tooMany) {
    int given = 0;
    ArgReader reader = argReader(argc, argv);
    // With no options listed, any dashed argument but help, version, "-" and "--" comes back as
    // ArgBad.
    for (Arg arg = nextArg(&reader, nullptr, 0); arg.kind != ArgDone; arg = nextArg(&reader, nullptr, 0)) {
        answerCommonArg(usage, arg);
        // Checked before the store, so this relies on the refusal not returning. With `most` 2, "a
        // b c --help" is refused at c, before the help is reached.
        if (given == most) refuseCommandLine(usage, tooMany);
        operands[given++] = arg.value;
    }
    return given;
}
