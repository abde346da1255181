// What a run has made and not yet committed (folders, and the temporary files of a file system
// without nameless files), kept where a signal handler can reach it: SIGINT, SIGTERM, SIGHUP,
// SIGQUIT and every other signal that would end the program (USR1, USR2, ALRM, XCPU, VTALRM,
// PROF, POLL, PWR, STKFLT) remove all of it, say so in one line and end the program as the signal
// would have (without a core file), so that an interrupted run leaves nothing behind. SIGPIPE is
// ignored, so that writing to a reader that has gone is an error with a message (EPIPE), not a
// silent death; SIGXFSZ too, so that a file size limit is a write failing with "File too large".
//
// Only the main thread registers and releases; a signal may land in any thread.
#pragma once

#include <signal.h>

#include <string>

namespace sim::output {

// Installs the handlers, once; later calls do nothing.
void InstallSignalCleanup();

// A file `name` in the folder open as `folderFd`, to be unlinked on a signal. The descriptor must
// stay open until the entry is released.
int RegisterFile(int folderFd, const std::string& name);
// A folder, by its absolute path, to be removed on a signal if it is empty by then. Folders go
// after the files registered after them (entries are undone newest first).
int RegisterFolder(const std::string& path);
// The entry is done with: committed, or removed by its owner.
void Release(int entry);

// The signals whose handler removes the run's outputs: held off while a commit renames.
sigset_t CleanedSignals();

// Removes what is registered, from a signal handler or a dying program (the call guard's
// cleanup): async-signal-safe. Nothing can be registered afterwards.
void RemoveUnfinished();

// While on (corvane-sim --live at work), the first SIGINT, SIGTERM, SIGHUP or SIGQUIT only asks the
// session to end (StopRequested turns true) and the session ends as Ctrl+Q ends it; a second one
// removes and ends as above.
void SetGracefulStop(bool on);
bool StopRequested();

}  // namespace sim::output
