#include "Runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

#include "simhost/CallGuard.h"

namespace validate {

namespace {

using Json = nlohmann::json;

constexpr const char* kGuardProgram = "corvane-validate";
constexpr double kBackstopSeconds = 2.0;

// The child's side: one JSON line a message, written whole.
class PipeReporter : public Reporter {
 public:
  explicit PipeReporter(int fd) : fd_(fd) {}
  void Calling(const std::string& call) override { Send({{"t", "call"}, {"call", call}}); }
  void Subject(const std::string& name) override { Send({{"t", "subject"}, {"name", name}}); }
  void Report(const Result& result) override {
    Send({{"t", "result"},
          {"level", result.level},
          {"name", result.name},
          {"outcome", static_cast<int>(result.outcome)},
          {"kind", static_cast<int>(result.kind)},
          {"detail", result.detail},
          {"journal", result.journal},
          {"pictures", result.pictures},
          {"notes", result.notes}});
  }

 private:
  void Send(const Json& message) {
    const std::string line = message.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
      if (n <= 0) ::_exit(120);  // the validator is gone: nobody to report to
      done += static_cast<std::size_t>(n);
    }
  }
  int fd_;
};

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
  // The guard in the child ends a call that runs past the bound; this is the backstop for a
  // child that cannot even report that.
  const auto bound = std::chrono::duration<double>(options.callTimeout + kBackstopSeconds);
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      hung = true;
      break;
    }
    pollfd wait{fds[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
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
  if (hung) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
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
