// What a run has made and not yet committed (temporary files, folders), kept where a signal
// handler can reach it: SIGINT, SIGTERM and SIGHUP remove all of it, say so in one line and end
// the program as the signal would have, so that an interrupted run leaves nothing behind. SIGPIPE
// is ignored, so that writing to a reader that has gone is an error with a message (EPIPE), not
// a silent death.
//
// Only the main thread registers and releases; a signal may land in any thread.
#pragma once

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

// Removes what is registered, from a signal handler or a dying program (the call guard's
// cleanup): async-signal-safe. Nothing can be registered afterwards.
void RemoveUnfinished();

// While on (corvane-sim --live at work), the first of these signals only asks the session to end
// (StopRequested turns true) and the session ends as Ctrl+Q ends it; a second one removes and
// ends as above.
void SetGracefulStop(bool on);
bool StopRequested();

}  // namespace sim::output
