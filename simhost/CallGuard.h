// What the stand-in does when a call into the module crashes, aborts, exits or never returns.
//
// The released host runs the module in its own process: a module that dies takes the simulator
// with it, and one that never returns freezes it. The stand-in says so instead of dying with the
// module: "the host would crash: a segmentation fault (SIGSEGV) in Redraw" or "the host would
// hang: Redraw did not return within 5 s", then ends the program with exit status 3 (unless it
// was told another), after an async-signal-safe cleanup of the program's own.
//
// Every place the stand-in calls into the module holds a ModuleCall marker for the call's
// length, naming it; the guard reports the innermost one in progress.
//
// Why in-process signal handling and not a child process: the module is bound to this process's
// host exports, shares its memory with the world and the displays the program reads back after
// every call, and is driven call by call, often thousands of times a second (the fuzzer). A child
// per call would have to copy the whole host state across; a child per flight would hide from the
// program what the module drew. A crash is caught where it happens, on an alternate signal stack
// (a stack overflow in the module is caught too); the report is written with write(2) and the
// program ends with _exit(2), so nothing of the broken process is trusted after the fault. A
// program that wants the fault contained (the validator) forks and installs the guard in the
// child; the marker state is per process and the watchdog is started again in a forked child.
//
// What is caught:
//   - SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT (abort()) raised while a module call is in
//     progress. Outside any module call these are the program's own: the handler that was there
//     before (a sanitizer's, or the default) gets them as if the guard were not installed.
//   - exit() called by the module, at load, in any call, or from a thread of its own while a
//     GuardedRun lives: the stand-in's library defines exit() ahead of
//     the C library, so the module's calls bind to it; the program's own exit() goes on to the C
//     library's. _exit() and a raw exit system call cannot be caught.
//   - a call that has not returned within the bound (default 5 s, SetCallBound): a watchdog
//     thread reports it.
//
// Linux only (CallGuard.cpp is built into the Linux library); ModuleCall itself builds anywhere.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace simhost {

namespace call_guard_detail {

constexpr int kRecentCalls = 8;

struct CallState {
  std::atomic<const char*> current{nullptr};  // the innermost call in progress
  std::atomic<std::int64_t> since{0};         // when it began, steady-clock nanoseconds
  std::atomic<std::uint64_t> entered{0};      // calls begun: the watchdog tells one from the next
  std::atomic<const char*> recent[kRecentCalls] = {};  // the last calls begun, a ring
  std::atomic<unsigned> recentNext{0};
};

inline CallState state;

inline std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace call_guard_detail

// Marks a call into the module for as long as it lives. `name` must outlive the call (a string
// literal): the guard reads it from a signal handler. Cheap enough to wrap every call.
class ModuleCall {
 public:
  explicit ModuleCall(const char* name) noexcept
      : outer_(call_guard_detail::state.current.load(std::memory_order_relaxed)),
        outerSince_(call_guard_detail::state.since.load(std::memory_order_relaxed)) {
    auto& state = call_guard_detail::state;
    const unsigned slot = state.recentNext.fetch_add(1, std::memory_order_relaxed);
    state.recent[slot % call_guard_detail::kRecentCalls].store(name, std::memory_order_relaxed);
    state.since.store(call_guard_detail::Now(), std::memory_order_relaxed);
    state.entered.fetch_add(1, std::memory_order_relaxed);
    state.current.store(name, std::memory_order_release);
  }
  ~ModuleCall() {
    auto& state = call_guard_detail::state;
    // The outer call goes on: its time runs from its own start, the inner call's included.
    // Without an outer call the start stays as it is: the watchdog may still see this call's
    // name for an instant, and must not see it with the start the counter had before any call
    // (0, the start of time: a hang at once).
    state.entered.fetch_add(1, std::memory_order_relaxed);
    state.current.store(outer_, std::memory_order_release);
    if (outer_ != nullptr) state.since.store(outerSince_, std::memory_order_relaxed);
  }
  ModuleCall(const ModuleCall&) = delete;
  ModuleCall& operator=(const ModuleCall&) = delete;

 private:
  const char* outer_;
  std::int64_t outerSince_;
};

// The module call in progress, or null.
inline const char* CurrentModuleCall() {
  return call_guard_detail::state.current.load(std::memory_order_acquire);
}

struct CallGuardOptions {
  // The report's lines start "<program>: ".
  const char* program = "simhost";
  int exitStatus = 3;
  // Run once before the program ends on a fault: must be async-signal-safe (remove the run's
  // unfinished files, say).
  void (*cleanup)() = nullptr;
  // Whether the report goes on with the host journal's last lines (when the journal is on).
  bool journalLines = true;
};

// Installs the guard (the signal handlers, the alternate stack of the calling thread, which must
// be the one that calls the module, and the watchdog), or updates its options. Call it again in a
// forked child: the watchdog thread is started again there.
void InstallCallGuard(const CallGuardOptions& options);
bool CallGuardInstalled();

// How long a module call may take before the stand-in reports that the host would hang.
void SetCallBound(std::chrono::milliseconds bound);
std::chrono::milliseconds CallBound();

// While one lives (a flight), an exit() from any thread but the guard's own is the module's
// (a thread of its own), as is one during a module call: the run ends as a crash, never with the
// status the module chose.
class GuardedRun {
 public:
  GuardedRun();
  ~GuardedRun();
  GuardedRun(const GuardedRun&) = delete;
  GuardedRun& operator=(const GuardedRun&) = delete;
};

}  // namespace simhost
