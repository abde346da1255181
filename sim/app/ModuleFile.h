// The module binary named by --module, looked at before the system loader gets it: a path is
// taken as a path (a name without a slash is a file in the current folder, never a library found
// on the system's search path), and the file must be a complete shared object for this program's
// machine. The loader maps a file cut short and dies of SIGBUS when it touches what is missing;
// a named pipe would keep it waiting for ever.
#pragma once

#include <string>

namespace sim::app {

// The path the loader is to be given: "./NAME" for a NAME without a slash.
std::string ModulePathAsPath(const std::string& path);

// Empty when `path` is a complete shared object this program can load; otherwise what is wrong,
// without the path. Never waits: a named pipe is refused without being waited on. Run as root,
// and unless `trusted`, the file must also be root's own, not world-writable, and reached through
// no link of another user's: loading it runs its code as root.
std::string CheckModuleFile(const std::string& path, bool trusted = false);

// The ELF machine this program was built for (EM_X86_64 ...), EM_NONE where it is not known.
unsigned MachineOfThisProgram();

}  // namespace sim::app
