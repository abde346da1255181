#include "Runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FrameMessage.h"
#include "Picture.h"
#include "PipeReporter.h"
#include "simhost/CallGuard.h"

namespace validate {

namespace {

using Json = nlohmann::json;

constexpr const char* kGuardProgram = "corvane-validate";
constexpr double kBackstopSeconds = 2.0;
// A Windows child's first message comes after Wine has started (its server too, when no other
// Wine program runs): the time a check may take to start.
constexpr double kWineStartSeconds = 30.0;
// How often the validator looks whether a silent child has ended.
constexpr long kExitPollMs = 100;

Result FromJson(const Json& message) {
  Result result;
  result.level = message.at("level").get<int>();
  result.name = message.at("name").get<std::string>();
  result.outcome = static_cast<Outcome>(message.at("outcome").get<int>());
  result.kind = static_cast<FailureKind>(message.at("kind").get<int>());
  result.detail = message.at("detail").get<std::string>();
  result.journal = message.at("journal").get<std::vector<std::string>>();
  result.pictures = message.at("pictures").get<std::vector<std::string>>();
  result.notes = message.at("notes").get<std::vector<std::string>>();
  return result;
}

// In the forked child: becomes the Microsoft-ABI host under Wine, which runs checks[first..] and
// writes the same messages onto its standard output (validate/windows/Main.cpp).
[[noreturn]] void ExecWindowsHost(const Options& options, std::size_t first, int fd) {
  ::dup2(fd, STDOUT_FILENO);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
  char timeout[32];
  std::snprintf(timeout, sizeof timeout, "%g", options.callTimeout);
  std::vector<std::string> words = {
      "wine",           *options.windowsHost + "/Orbiter.exe",
      "--first",        std::to_string(first),
      "--level",        std::to_string(options.level),
      "--seed",         std::to_string(options.seed),
      "--host",         options.host == simhost::Host::Release::Orbiter2016 ? "2016" : "2024",
      "--call-timeout", timeout};
  if (options.outDir) {
    words.push_back("--out");
    words.push_back(*options.outDir);
  }
  // Wine resolves the path itself, from its own working folder: an absolute one.
  char module[PATH_MAX];
  words.push_back(::realpath(options.module.c_str(), module) != nullptr ? module : options.module);
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  const std::string line =
      std::string(kGuardProgram) + ": cannot run wine: " + std::strerror(errno) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
  ::_exit(127);
}

// A Windows child's picture: the pixels it painted, written as the PNG it named. A problem, if
// the picture cannot be written.
std::optional<std::string> WriteChildPicture(const Json& message) {
  std::vector<std::uint32_t> pixels;
  sim::frame::Frame frame;
  std::string error = "the child's picture message holds no paint";
  if (message.contains("frame") && FrameOf(message["frame"], frame) &&
      PixelsOf(message.value("pixels", ""), pixels) &&
      WriteDllPicture(frame, pixels, message.value("path", ""), error)) {
    return std::nullopt;
  }
  return "its picture could not be written: " + error;
}

std::string SignalText(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    return std::string("signal ") + std::to_string(signal) + " (" + (name ? name : "?") + ")";
  }
  if (WIFEXITED(status)) return "exit(" + std::to_string(WEXITSTATUS(status)) + ")";
  return "an unknown end";
}

// Runs checks[first..] in one child. Returns the index of the check the child did not finish
// (its end then reported in `results`), or checks.size() when it finished all.
std::size_t RunChild(const Options& options, const std::vector<Check>& checks, std::size_t first,
                     std::vector<Result>& results) {
  int fds[2];
  if (::pipe(fds) != 0) {
    results.push_back({1,
                       "validator",
                       Outcome::Failed,
                       FailureKind::Misbehaves,
                       "cannot make a pipe: " + std::string(std::strerror(errno)),
                       {},
                       {},
                       {}});
    return checks.size();
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (options.windowsHost) ExecWindowsHost(options, first, fds[1]);
    // The call guard's report (and whatever else the child writes to its standard error, a
    // sanitizer's report say) reaches the validator through the same pipe, a line at a time.
    ::dup2(fds[1], STDERR_FILENO);
    simhost::InstallCallGuard({kGuardProgram, 3, nullptr, false});
    simhost::SetCallBound(std::chrono::milliseconds(static_cast<long>(options.callTimeout * 1000)));
    const simhost::GuardedRun guarded;
    PipeReporter reporter(fds[1]);
    for (std::size_t i = first; i < checks.size(); ++i) {
      if (checks[i].level > options.level) continue;
      reporter.Calling("check " + std::to_string(i));
      checks[i].run(options, reporter);
    }
    reporter.Calling("done");
    // No destructors, no exit handlers: the module may have left anything behind.
    ::_exit(0);
  }
  ::close(fds[1]);
  std::size_t current = first;
  std::string call = "DllMain";
  std::string subject = checks[first].name;
  std::string buffer;
  std::string guardReport;          // the guard's line: the host would crash or hang ...
  std::deque<std::string> written;  // the child's other lines, the last few
  bool done = false;
  bool hung = false;
  bool exited = false;
  int status = 0;
  // The guard in the child ends a call that runs past the bound; this is the backstop for a
  // child that cannot even report that.
  const auto bound = std::chrono::duration<double>(options.callTimeout + kBackstopSeconds);
  auto deadline = std::chrono::steady_clock::now() + bound;
  if (options.windowsHost) deadline += std::chrono::duration<double>(kWineStartSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = !exited;
      break;
    }
    // A child that has ended is through once what it wrote is read, even while the pipe stays
    // open: a program it started may hold the write end (Wine's services, started with the first
    // Wine program of a prefix, inherit it).
    pollfd wait{fds[0], POLLIN, 0};
    const int ready =
        ::poll(&wait, 1,
               exited ? 0 : static_cast<int>(std::min<long long>(left.count() + 1, kExitPollMs)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (exited) break;
      if (::waitpid(child, &status, WNOHANG) == child) exited = true;
      continue;
    }
    char chunk[4096];
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;  // the child is gone
    buffer.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t end; (end = buffer.find('\n')) != std::string::npos;) {
      const std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      const std::string guardPrefix = std::string(kGuardProgram) + ": ";
      if (line.rfind(guardPrefix + "the host would", 0) == 0) {
        if (guardReport.empty()) guardReport = line.substr(guardPrefix.size());
        continue;
      }
      const Json message =
          line.empty() || line[0] != '{' ? Json(nullptr) : Json::parse(line, nullptr, false);
      if (!message.is_object()) {
        written.push_back(line);
        if (written.size() > 12) written.pop_front();
        continue;
      }
      if (message.value("t", "") == "result") {
        results.push_back(FromJson(message));
        continue;
      }
      if (message.value("t", "") == "picture") {
        if (auto problem = WriteChildPicture(message)) {
          results.push_back({checks[current].level,
                             subject,
                             Outcome::Failed,
                             FailureKind::Misbehaves,
                             *problem,
                             {},
                             {}});
        }
        continue;
      }
      if (message.value("t", "") == "subject") {
        subject = message.value("name", "");
        continue;
      }
      call = message.value("call", "");
      if (call.rfind("check ", 0) == 0) {
        current = std::stoul(call.substr(6));
        subject = checks[current].name;
      }
      if (call == "done") done = true;
      deadline = std::chrono::steady_clock::now() + bound;
    }
  }
  if (hung && !exited) ::kill(child, SIGKILL);
  while (!exited && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  if (done && !hung && WIFEXITED(status) && WEXITSTATUS(status) == 0) return checks.size();
  Result result;
  result.level = checks[current].level;
  result.name = subject;
  result.outcome = Outcome::Failed;
  if (!guardReport.empty()) {
    result.kind = guardReport.rfind("the host would hang", 0) == 0 ? FailureKind::WouldHang
                                                                   : FailureKind::WouldCrash;
    result.detail = guardReport;
  } else if (hung) {
    result.kind = FailureKind::WouldHang;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.callTimeout);
    result.detail =
        "the host would hang: the module did not return from " + call + " within " + seconds + " s";
  } else {
    result.kind = FailureKind::WouldCrash;
    result.detail = "the host would crash: the module ended the process with " +
                    SignalText(status) + " in " + call;
    result.journal.assign(written.begin(), written.end());  // what it wrote on its way out
  }
  results.push_back(std::move(result));
  return current + 1;
}

}  // namespace

std::vector<Result> RunChecks(const Options& options) {
  const std::vector<Check>& checks = AllChecks();
  std::vector<Result> results;
  std::size_t next = 0;
  while (next < checks.size()) next = RunChild(options, checks, next, results);
  return results;
}

}  // namespace validate
