// Output files whose every write is checked: the first failure is said once, and the file is abandoned.
#include "record/checked_output.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

const char *checkedOutputProgram = "watchpost";
int checkedOutputFailures = 0;
void (*checkedOutputFailed)(const CheckedOutput &out) = nullptr;

namespace {

// The first failure: one line, then the file is let go. Its close may fail
// too (the same full disk); that says nothing new.
bool fail(CheckedOutput *out, int error) {
    if (out->failed) return false;
    out->failed = true;
    checkedOutputFailures++;
    fprintf(stderr, "%s: cannot write %s: %s; nothing more goes into it\n", checkedOutputProgram, out->path,
            strerror(error != 0 ? error : EIO));
    if (out->file != nullptr && out->ownsFile) fclose(out->file);
    out->file = nullptr;
    if (checkedOutputFailed != nullptr) checkedOutputFailed(*out);
    return false;
}

// stdio sets errno where the write failed; a stream already in error that
// is asked again may not.
bool failedNow(CheckedOutput *out) {
    int error = errno;
    return fail(out, error);
}

bool usable(const CheckedOutput *out) { return !out->failed && out->file != nullptr; }

} // namespace

bool openChecked(CheckedOutput *out, const char *path, const char *mode) {
    *out = CheckedOutput{};
    snprintf(out->path, sizeof out->path, "%s", path);
    out->file = fopen(path, mode);
    if (out->file == nullptr) {
        out->failed = true;
        checkedOutputFailures++;
        fprintf(stderr, "%s: cannot create %s: %s\n", checkedOutputProgram, path, strerror(errno));
        return false;
    }
    return true;
}

void adoptChecked(CheckedOutput *out, FILE *file, const char *name, bool owns) {
    *out = CheckedOutput{};
    snprintf(out->path, sizeof out->path, "%s", name);
    out->file = file;
    out->ownsFile = owns;
}

bool writeChecked(CheckedOutput *out, const void *bytes, size_t size) {
    if (!usable(out)) return false;
    errno = 0;
    if (fwrite(bytes, 1, size, out->file) != size) return failedNow(out);
    return true;
}

bool putChecked(CheckedOutput *out, int byte) {
    if (!usable(out)) return false;
    errno = 0;
    if (putc(byte, out->file) == EOF) return failedNow(out);
    return true;
}

bool printChecked(CheckedOutput *out, const char *format, ...) {
    if (!usable(out)) return false;
    va_list args;
    va_start(args, format);
    errno = 0;
    int written = vfprintf(out->file, format, args);
    va_end(args);
    if (written < 0) return failedNow(out);
    return true;
}

bool flushChecked(CheckedOutput *out) {
    if (!usable(out)) return false;
    errno = 0;
    if (fflush(out->file) != 0 || ferror(out->file)) return failedNow(out);
    return true;
}

bool closeChecked(CheckedOutput *out) {
    if (!flushChecked(out)) return false;
    FILE *file = out->file;
    out->file = nullptr;
    if (!out->ownsFile) return true;
    errno = 0;
    if (fclose(file) != 0) return fail(out, errno);
    return true;
}
