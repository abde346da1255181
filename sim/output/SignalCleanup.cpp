#include "SignalCleanup.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace sim::output {

namespace {

// Every signal whose default ends the program, but those of a crash (the call guard's) and
// SIGKILL and SIGSTOP, which cannot be caught.
constexpr int kCleanedSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
// Those a user sends to stop a run: in --live, the first asks the session to end.
bool AsksToStop(int signal) {
  return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT;
}

struct Entry {
  int folderFd = -1;  // -1: `name` is a folder's absolute path
  std::string name;
  bool live = true;
};

// Changed only by the main thread with the signals blocked there. A handler running in another
// thread meanwhile waits for the change to end (`changing`); a change that would begin while a
// handler is at work waits for the end of the program instead (`cleaning`). Never destroyed, so
// that a signal during the program's exit still finds it.
std::vector<Entry>& entries = *new std::vector<Entry>;
std::atomic<bool> changing{false};
std::atomic<bool> cleaning{false};
std::atomic<bool> graceful{false};
volatile sig_atomic_t stopRequested = 0;

void Say(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

const char* NameOf(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGALRM:
      return "SIGALRM";
    case SIGXCPU:
      return "SIGXCPU";
    case SIGVTALRM:
      return "SIGVTALRM";
    case SIGPROF:
      return "SIGPROF";
    case SIGPOLL:
      return "SIGPOLL";
    case SIGPWR:
      return "SIGPWR";
    case SIGSTKFLT:
      return "SIGSTKFLT";
    default:
      return "a signal";
  }
}

bool RemoveEntries() {
  cleaning.store(true);
  while (changing.load()) sched_yield();
  bool removed = false;
  for (std::size_t i = entries.size(); i-- > 0;) {
    const Entry& entry = entries[i];
    if (!entry.live) continue;
    if (entry.folderFd >= 0) {
      removed = unlinkat(entry.folderFd, entry.name.c_str(), 0) == 0 || removed;
    } else {
      rmdir(entry.name.c_str());
    }
  }
  return removed;
}

void OnSignal(int signal) {
  if (AsksToStop(signal) && graceful.load() && stopRequested == 0) {
    stopRequested = 1;
    return;
  }
  const bool removed = RemoveEntries();
  Say("corvane-sim: stopped by ");
  Say(NameOf(signal));
  Say(removed ? ": the run's unfinished outputs are removed, nothing of it is written\n"
              : ": nothing of the run is written\n");
  // The default action back, and (SA_NODEFER) acting at once: the program ends as the signal
  // ends it, with the status a shell expects.
  // SIGQUIT and SIGXCPU would dump a core file into the folder: the run leaves nothing behind.
  const struct rlimit noCore { 0, 0 };
  setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

// The signals blocked in the main thread, and the change marked, for as long as it lives.
class Change {
 public:
  Change() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanedSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
    changing.store(true);
    while (cleaning.load()) pause();  // another thread is removing everything; the end is near
  }
  ~Change() {
    changing.store(false);
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

 private:
  sigset_t old_;
};

int Add(Entry entry) {
  Change change;
  entries.push_back(std::move(entry));
  return static_cast<int>(entries.size() - 1);
}

}  // namespace

void InstallSignalCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_NODEFER;  // stays installed: a graceful stop is asked once, then cleaned
  sigemptyset(&action.sa_mask);
  for (int signal : kCleanedSignals) {
    struct sigaction old {};
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  signal(SIGPIPE, SIG_IGN);
  // A file size limit (ulimit -f) makes the write fail with "File too large", reported as any
  // failed write is, rather than ending the program.
  signal(SIGXFSZ, SIG_IGN);
}

void RemoveUnfinished() { RemoveEntries(); }

sigset_t CleanedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kCleanedSignals) sigaddset(&set, signal);
  return set;
}

int RegisterFile(int folderFd, const std::string& name) { return Add({folderFd, name, true}); }

int RegisterFolder(const std::string& path) { return Add({-1, path, true}); }

void Release(int entry) {
  Change change;
  if (entry >= 0 && static_cast<std::size_t>(entry) < entries.size()) {
    entries[static_cast<std::size_t>(entry)].live = false;
    entries[static_cast<std::size_t>(entry)].name.clear();
  }
  // Entries are reused from the end only, so tokens stay valid while others are live.
  while (!entries.empty() && !entries.back().live) entries.pop_back();
}

void SetGracefulStop(bool on) {
  graceful.store(on);
  if (!on) stopRequested = 0;
}

bool StopRequested() { return stopRequested != 0; }

}  // namespace sim::output
