// Outputs compared with a program's inputs, its other outputs and a folder it only reads, before anything is written.
#pragma once

// One file a program reads or writes, as its command line (or its data
// folder) names it. A null path is an option not given and is skipped.
struct ProgramFile {
    const char *path;
    bool output;
};

// True when no output is the same file as an input or as another output,
// and none lies in `readOnlyFolder` (null for none) or a folder below it.
// Otherwise false, with one line in `problem` naming both paths.
//
// Files are compared as files, not as names: one that exists by its device
// and inode (so a symbolic or hard link to it is the same file); one not yet
// there by its folder, resolved, and its name. On Windows the full path from
// _fullpath, compared without case, and for a file that exists its volume
// and file index, which a hard link shares. A device, pipe or socket that is
// there (/dev/null, NUL) stores nothing to lose, and clashes with nothing.
bool outputsAreApart(const ProgramFile *files, int count, const char *readOnlyFolder, char *problem, int problemSize);

// The same check, refused as "PROGRAM: problem" on standard error with
// status 2. It comes before anything is opened for writing, so a refused
// run has truncated and created nothing.
void refuseClashingOutputs(const char *program, const ProgramFile *files, int count, const char *readOnlyFolder);

// The game's and the runner's check, made in the folder that holds data/: no
// output (a journal written, the lines, the frame CRCs; null when not given)
// may be the journal read, a data file, another output, or lie in data/.
void refuseClashingGameFiles(const char *program, const char *journalRead, const char *journalWritten, const char *linesPath,
                             const char *crcsPath);
