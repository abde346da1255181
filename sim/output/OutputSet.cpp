#include "OutputSet.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <system_error>

#include "SignalCleanup.h"

namespace sim::output {

namespace fs = std::filesystem;

namespace {

std::string CannotWrite(const fs::path& path, const std::string& what, const std::string& reason) {
  return path.string() + ": cannot write " + what + ": " + reason;
}

// The cleaned signals held off for as long as it lives: a commit's renames are not cut in two.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t set = CleanedSignals();
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

OutputSet::OutputSet() { InstallSignalCleanup(); }

OutputSet::~OutputSet() {
  files_.clear();  // each removes its temporary file
  if (!committed_) made_.RemoveEmpty();
  for (const auto& [folder, fd] : folderFds_) close(fd);
}

void OutputSet::AddInput(const fs::path& path, const std::string& what) {
  const std::string identity = InputIdentity(path);
  if (!identity.empty()) inputs_.emplace(identity, std::make_pair(what, path));
}

namespace {

// The folder a path names, absolute and without "." or a trailing slash.
fs::path GivenFolder(const fs::path& folder) {
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error).lexically_normal();
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

fs::path OutputSet::ThroughHeldFolder(const fs::path& path) const {
  if (heldFolders_.empty() || !path.has_filename()) return path;
  const auto held = heldFolders_.find(
      GivenFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path()));
  if (held == heldFolders_.end()) return path;
  const fs::path through = "/proc/self/fd/" + std::to_string(held->second);
  struct stat info {};
  if (stat(through.c_str(), &info) != 0) return path;  // no /proc: by the path, as before
  return through / path.filename();
}

Destination OutputSet::Check(const fs::path& path, const std::string& what,
                             const fs::path& resolved) {
  Destination destination;
  const std::string reason = Resolve(resolved, destination);
  // An input named again is told as such, before whatever else is wrong with it as an output.
  const bool found = destination.kind != Destination::Kind::New || reason.empty();
  const std::string identity = found ? destination.Identity() : std::string();
  if (auto input = inputs_.find(identity); found && input != inputs_.end()) {
    throw OutputError(CannotWrite(path, what,
                                  "it is the same file as " + input->second.first + " " +
                                      input->second.second.string() + ", which this run reads"));
  }
  if (!reason.empty()) throw OutputError(CannotWrite(path, what, reason));
  const bool shareable = destination.CharacterDevice();
  if (auto other = reserved_.find(identity); other != reserved_.end()) {
    const Reservation& taken = other->second;
    if (taken.what != what && !(shareable && taken.shareable)) {
      throw OutputError(CannotWrite(
          path, what,
          "it is the same file as " + taken.what + " " + taken.given.string() + " of this run"));
    }
  } else {
    reserved_.emplace(identity, Reservation{what, path, shareable});
  }
  return destination;
}

void OutputSet::Reserve(const fs::path& path, const std::string& what) {
  Check(path, what, ThroughHeldFolder(path));
}

void OutputSet::CheckFolder(const fs::path& folder, const std::string& what) {
  fs::path real;
  if (std::string reason = ResolveFolder(folder, real); !reason.empty())
    throw OutputError(folder.string() + ": cannot hold " + what + ": " + reason);
}

void OutputSet::MakeFolder(const fs::path& folder, const std::string& what) {
  fs::path real;
  std::string reason = ResolveFolder(folder, real);
  if (reason.empty()) made_.Make(real, reason);
  if (!reason.empty()) throw OutputError(folder.string() + ": cannot make " + what + ": " + reason);
  // Held open for the run from now on: the outputs named in it go into this folder, even if the
  // path is made to lead elsewhere meanwhile (the folder renamed, a link put in its place).
  const int fd = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    throw OutputError(folder.string() + ": cannot open " + what + ": " + SystemReason(errno));
  }
  if (!folderFds_.emplace(real, fd).second) {
    close(fd);
  }
  heldFolders_.emplace(GivenFolder(folder), folderFds_[real]);
}

int OutputSet::FolderFd(const fs::path& folder, const OutputFile& file) {
  if (auto it = folderFds_.find(folder); it != folderFds_.end()) return it->second;
  std::string reason;
  if (!made_.Make(folder, reason))
    throw OutputError(CannotWrite(file.Path(), file.What(), "its folder: " + reason));
  // Held open for the run, so that every temporary file and rename lands in the folder that was
  // checked, whatever happens to the path meanwhile.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    throw OutputError(CannotWrite(file.Path(), file.What(), "its folder: " + SystemReason(errno)));
  }
  folderFds_.emplace(folder, fd);
  return fd;
}

OutputFile& OutputSet::Open(const fs::path& path, const std::string& what) {
  Destination destination = Check(path, what, ThroughHeldFolder(path));
  const bool inFolder =
      destination.kind == Destination::Kind::New || destination.kind == Destination::Kind::Replace;
  const fs::path folder = destination.folder;
  auto file = std::unique_ptr<OutputFile>(new OutputFile(path, what, std::move(destination)));
  const int folderFd = inFolder ? FolderFd(folder, *file) : -1;
  if (!file->Open(folderFd)) throw OutputError(file->Failure());
  files_.push_back(std::move(file));
  return *files_.back();
}

void OutputSet::Commit() {
  for (const auto& file : files_) {
    if (!file->Close()) throw OutputError(file->Failure());
  }
  for (const auto& file : files_) {
    if (!file->WriteInPlace()) throw OutputError(file->Failure());
  }
  HeldSignals held;
  for (auto file = files_.begin(); file != files_.end(); ++file) {
    if ((*file)->Rename()) continue;
    // Every output not renamed by then is named, so that the user knows what is missing.
    std::string message = (*file)->Failure();
    std::string others;
    for (auto rest = std::next(file); rest != files_.end(); ++rest) {
      if ((*rest)->InPlace()) continue;
      others += others.empty() ? "" : ", ";
      others += (*rest)->Path().string();
    }
    if (!others.empty()) message += "; not written either: " + others;
    throw OutputError(message);
  }
  made_.Keep();
  committed_ = true;
}

void OutputSet::Abandon(OutputFile& file, const std::string& reason) {
  file.Fail(reason);
  file.Abandon();
}

bool OutputSet::Restart(OutputFile& file) {
  file.Abandon();
  file.reason_.clear();
  return file.Open(file.folderFd_);
}

bool OutputSet::GiveUpOneFor(const OutputFile& keep) {
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
    OutputFile& file = **it;
    if (&file == &keep || !file.Reason().empty()) continue;
    Abandon(file, "given up to make room for " + keep.What());
    return true;
  }
  return false;
}

std::vector<std::string> OutputSet::CommitWhatCan() {
  std::vector<std::string> failed;
  const auto takeBack = [&](OutputFile& file) {
    file.Abandon();
    failed.push_back(file.Failure());
  };
  std::vector<OutputFile*> going;
  for (const auto& file : files_) {
    if (file->Close()) {
      going.push_back(file.get());
    } else {
      takeBack(*file);
    }
  }
  std::vector<OutputFile*> renamed;
  for (OutputFile* file : going) {
    if (file->WriteInPlace()) {
      renamed.push_back(file);
    } else {
      takeBack(*file);
    }
  }
  bool kept = false;
  {
    HeldSignals held;
    for (OutputFile* file : renamed) {
      if (file->Rename()) {
        kept = true;
      } else {
        takeBack(*file);
      }
    }
  }
  if (kept) {  // otherwise the folders made go as with a failed run
    made_.Keep();
    committed_ = true;
  }
  return failed;
}

}  // namespace sim::output
