#include "CallGuard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Host.h"

namespace simhost {

void OnExit(int status);

namespace {

constexpr int kCaught[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kJournalLines = 5;

CallGuardOptions options;
std::atomic<bool> installed{false};
std::atomic<bool> reporting{false};  // the first fault reports; any other waits for the end
std::atomic<long long> boundMs{5000};
std::atomic<int> runs{0};  // GuardedRun alive
std::atomic<pid_t> guardThread{0};
std::atomic<pid_t> watchdogProcess{0};
struct sigaction before[NSIG];  // the handlers the guard took over, for faults of the program's own

pid_t ThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// A report line built without allocating, so that it can be written from a signal handler.
class Line {
 public:
  void Add(const char* text) {
    for (; text != nullptr && *text != '\0'; ++text) Put(*text);
  }
  // Bytes that could drive a terminal are shown escaped: a report is plain text.
  void AddEscaped(const char* text, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\\') {
        Put('\\');
        Put('\\');
      } else if (byte < 0x20 || byte >= 0x7f) {
        Put('\\');
        Put('x');
        Put(kHex[byte >> 4]);
        Put(kHex[byte & 0xf]);
      } else {
        Put(static_cast<char>(byte));
      }
    }
  }
  void AddNumber(long long value) {
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0 && count < 24);
    if (negative) Put('-');
    while (count > 0) Put(digits[--count]);
  }
  // The bound as the report gives it: "5 s", "0.25 s".
  void AddSeconds(long long ms) {
    AddNumber(ms / 1000);
    if (ms % 1000 != 0) {
      Put('.');
      long long rest = ms % 1000;
      char three[3] = {static_cast<char>('0' + rest / 100), static_cast<char>('0' + rest / 10 % 10),
                       static_cast<char>('0' + rest % 10)};
      int last = 2;
      while (last > 0 && three[last] == '0') --last;
      for (int i = 0; i <= last; ++i) Put(three[i]);
    }
    Add(" s");
  }
  void WriteOut() {
    Put('\n');
    const char* at = text_;
    std::size_t left = used_;
    while (left > 0) {
      const ssize_t written = write(STDERR_FILENO, at, left);
      if (written <= 0) break;
      at += written;
      left -= static_cast<std::size_t>(written);
    }
    used_ = 0;
  }

 private:
  void Put(char c) {
    if (used_ + 1 < sizeof text_) text_[used_++] = c;  // the last byte is kept for the newline
  }
  char text_[2048];
  std::size_t used_ = 0;
};

void AddRecentCalls(Line& line) {
  auto& state = call_guard_detail::state;
  const unsigned next = state.recentNext.load(std::memory_order_relaxed);
  const unsigned count =
      next < call_guard_detail::kRecentCalls ? next : call_guard_detail::kRecentCalls;
  if (count == 0) return;
  line.Add(" (the module's last calls, the latest last: ");
  // A run of the same call is shown once, with its count: "opcPostStep x7".
  for (unsigned i = next - count; i != next;) {
    const char* call = state.recent[i % call_guard_detail::kRecentCalls].load();
    unsigned same = 1;
    while (i + same != next &&
           state.recent[(i + same) % call_guard_detail::kRecentCalls].load() == call) {
      ++same;
    }
    if (i != next - count) line.Add(", ");
    line.Add(call);
    if (same > 1) {
      line.Add(" x");
      line.AddNumber(same);
    }
    i += same;
  }
  line.Add(")");
}

// Writes the report, runs the program's cleanup and ends the process. `what` is "crash" or
// "hang"; `fault` the rest of the line.
[[noreturn]] void Report(Line& line) {
  AddRecentCalls(line);
  line.WriteOut();
  if (options.journalLines) {
    const Journal& journal = Host::Get().journal;
    const std::vector<std::string>& lines = journal.Lines();
    if (journal.enabled && !lines.empty()) {
      const std::size_t first =
          lines.size() > kJournalLines ? lines.size() - kJournalLines : std::size_t{0};
      line.Add(options.program);
      line.Add(": the host's journal ends:");
      line.WriteOut();
      for (std::size_t i = first; i < lines.size(); ++i) {
        line.Add(options.program);
        line.Add(":   ");
        line.AddEscaped(lines[i].data(), lines[i].size());
        line.WriteOut();
      }
    }
  }
  if (options.cleanup != nullptr) options.cleanup();
  _exit(options.exitStatus);
}

// Only the first fault reports; a second one (another thread, or the cleanup faulting) waits for
// the process to end.
void ClaimReport() {
  if (reporting.exchange(true)) {
    for (;;) pause();
  }
}

const char* FaultName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "a segmentation fault (SIGSEGV)";
    case SIGBUS:
      return "a bus error (SIGBUS)";
    case SIGILL:
      return "an illegal instruction (SIGILL)";
    case SIGFPE:
      return "an arithmetic fault (SIGFPE)";
    case SIGABRT:
      return "abort() (SIGABRT)";
    default:
      return "a fatal signal";
  }
}

// A thread other than the one that drives the module, while a flight is on: one of the module's
// own, the program starts none that could fault or exit.
bool InModuleThread() { return runs.load() > 0 && ThreadId() != guardThread.load(); }

void AddWhere(Line& line, const char* call) {
  if (call != nullptr) {
    line.Add("in ");
    line.Add(call);
  } else {
    line.Add("in a thread of the module's, during the flight");
  }
}

void OnFault(int signal, siginfo_t* info, void*) {
  const char* call = CurrentModuleCall();
  if (call == nullptr && !InModuleThread()) {
    // The program's own fault: as if the guard were not there. A fault from an instruction
    // happens again on return and reaches the earlier handler; a signal that was sent is sent
    // again.
    sigaction(signal, &before[signal], nullptr);
    if (info == nullptr || info->si_code <= 0) raise(signal);
    return;
  }
  ClaimReport();
  Line line;
  line.Add(options.program);
  line.Add(": the host would crash: ");
  line.Add(FaultName(signal));
  line.Add(" ");
  AddWhere(line, call);
  Report(line);
}

std::atomic<bool> watching{false};

void Watch(pid_t process) {
  auto& state = call_guard_detail::state;
  watching.store(true);
  while (watchdogProcess.load() == process) {
    const long long bound = boundMs.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(bound >= 200 ? 20 : 1));
    const std::uint64_t entered = state.entered.load(std::memory_order_acquire);
    const char* call = state.current.load(std::memory_order_acquire);
    const std::int64_t since = state.since.load(std::memory_order_relaxed);
    if (call == nullptr || state.entered.load(std::memory_order_acquire) != entered) continue;
    if (call_guard_detail::Now() - since < bound * 1000000) continue;
    ClaimReport();
    Line line;
    line.Add(options.program);
    line.Add(": the host would hang: ");
    line.Add(call);
    line.Add(" did not return within ");
    line.AddSeconds(bound);
    Report(line);
  }
}

pthread_t watchdogThread;

void* WatchIn(void* process) {
  Watch(static_cast<pid_t>(reinterpret_cast<std::intptr_t>(process)));
  return nullptr;
}

// At the program's own end: the watchdog is stopped and joined, so that the thread leaves nothing
// behind for a leak checker. Registered once; a forked child inherits it and joins its own
// watchdog, if it started one.
void StopWatchdog() {
  const pid_t self = getpid();
  if (watchdogProcess.load() != self) return;
  watchdogProcess.store(0);  // ends the watchdog's loop
  pthread_join(watchdogThread, nullptr);
}

void StartWatchdog() {
  const pid_t self = getpid();
  const pid_t previous = watchdogProcess.exchange(self);
  if (previous == self) return;
  if (previous == 0) std::atexit(StopWatchdog);  // the first in any process of this program
  watching.store(false);
  if (pthread_create(&watchdogThread, nullptr, WatchIn,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(self))) != 0) {
    watchdogProcess.store(0);
    return;  // no watchdog: a hang is then not caught, everything else still is
  }
  // Started before the program goes on: whatever the thread's start allocates is done by then,
  // so a program counting its allocations (the tests) sees none of the watchdog's.
  while (!watching.load()) std::this_thread::yield();
}

alignas(16) char alternateStack[1 << 16];

}  // namespace

// Called by exit(): returns when the exit is the program's own.
void OnExit(int status) {
  if (!installed.load()) return;
  const char* call = CurrentModuleCall();
  if (call == nullptr && !InModuleThread()) return;
  ClaimReport();
  Line line;
  line.Add(options.program);
  line.Add(": the host would crash: exit(");
  line.AddNumber(status);
  line.Add(") ");
  AddWhere(line, call);
  line.Add(", which ends the simulator");
  Report(line);
}

void InstallCallGuard(const CallGuardOptions& given) {
  options = given;
  guardThread.store(ThreadId());
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
  if (!installed.exchange(true)) {
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCaught) sigaction(signal, &action, &before[signal]);
  }
  reporting.store(false);
  StartWatchdog();
}

bool CallGuardInstalled() { return installed.load(); }

void SetCallBound(std::chrono::milliseconds bound) { boundMs.store(bound.count()); }

std::chrono::milliseconds CallBound() { return std::chrono::milliseconds(boundMs.load()); }

GuardedRun::GuardedRun() { runs.fetch_add(1); }
GuardedRun::~GuardedRun() { runs.fetch_sub(1); }

}  // namespace simhost

// The module's exit() binds here, ahead of the C library's (the stand-in's library comes first in
// the program's search order): a module that ends the process is a crash of the host, not a run
// that ended well. The program's own exit goes on to the C library.
extern "C" void exit(int status) noexcept {
  simhost::OnExit(status);
  using ExitFn = void (*)(int);
  static const auto real = reinterpret_cast<ExitFn>(dlsym(RTLD_NEXT, "exit"));
  if (real != nullptr) real(status);
  _exit(status);
}
