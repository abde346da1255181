/*
 * Ends the process with a one-line report when a module call crashes or takes too long. Two paths
 * lead to ReportAndEnd: the exception filter, and a thread that polls the call state kept by
 * simhost's call guard. Each formats its line into its own static buffer, and a shared flag lets
 * only one of them write.
 */
#include "Guard.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "simhost/CallGuard.h"

namespace validate {

namespace {

constexpr const char* kProgram = "corvane-validate";
constexpr UINT kFaultStatus = 3;

long long bound = 5000;
volatile LONG reporting = 0;

const char* ExceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "an access violation";
    case EXCEPTION_STACK_OVERFLOW:
      return "a stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "an illegal instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "an integer division by zero";
    case EXCEPTION_BREAKPOINT:
      return "a breakpoint";
    case EXCEPTION_IN_PAGE_ERROR:
      return "a page that cannot be read in";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "a privileged instruction";
    default:
      return "an unhandled exception";
  }
}

// Writes the line with one system call and ends the process; the first report wins.
[[noreturn]] void ReportAndEnd(const char* text) {
  // The exchange returns the old value, so only the first caller sees 0 and writes.
  if (InterlockedExchange(&reporting, 1) == 0) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::strlen(text)),
              &written, nullptr);
  }
  TerminateProcess(GetCurrentProcess(), kFaultStatus);
  // TerminateProcess is not declared as never returning, so this loop keeps the function's
  // [[noreturn]] promise.
  for (;;) Sleep(INFINITE);
}

const char* Where(const char* call) {
  return call != nullptr ? call : "the host's own code, outside any module call";
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* pointers) {
  // A fixed buffer: the heap may be what broke.
  static char line[512];
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  std::snprintf(line, sizeof line, "%s: the host would crash: %s (0x%08lX) in %s\n", kProgram,
                ExceptionName(code), static_cast<unsigned long>(code),
                Where(simhost::CurrentModuleCall()));
  ReportAndEnd(line);
}

DWORD WINAPI Watch(void*) {
  auto& state = simhost::call_guard_detail::state;
  for (;;) {
    // Short bounds are polled every millisecond, so that the sleep adds little to them; from 200
    // ms up, 20 ms is fine enough.
    Sleep(bound >= 200 ? 20 : 1);
    const std::uint64_t entered = state.entered.load(std::memory_order_acquire);
    const char* call = state.current.load(std::memory_order_acquire);
    const std::int64_t since = state.since.load(std::memory_order_relaxed);
    // A changed counter means another call began between the reads, so the name and start time may
    // belong to different calls; the next round tries again.
    if (call == nullptr || state.entered.load(std::memory_order_acquire) != entered) continue;
    // The bound is in milliseconds and the clock in nanoseconds: 5000 becomes 5,000,000,000.
    if (simhost::call_guard_detail::Now() - since < bound * 1000000) continue;
    // Nothing allocated: the module may hang holding the heap's lock.
    static char line[512];
    std::snprintf(line, sizeof line, "%s: the host would hang: %s did not return within %g s\n",
                  kProgram, call, static_cast<double>(bound) / 1000.0);
    ReportAndEnd(line);
  }
}

}  // namespace

void InstallWindowsGuard(long long boundMs) {
  // Set before the thread starts, since Watch reads it without a lock.
  bound = boundMs;
  SetUnhandledExceptionFilter(OnUnhandled);
  // The module's exceptions reach the filter, not a dialog box or the debugger.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
}

}  // namespace validate
