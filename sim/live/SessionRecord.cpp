/*
 * Gathers the lines of a replayable session in memory and writes them in one go in Save. With an
 * empty path Open and Add return at once, so file_ stays null and Save has nothing to do.
 */
#include "SessionRecord.h"

#include <utility>

#include "LiveError.h"
#include "sim/scenario/ScenarioWriter.h"

namespace sim::live {

SessionRecord::SessionRecord(const scenario::Scenario& scenario, std::string path,
                             output::OutputSet* outputs)
    : path_(std::move(path)), outputs_(outputs) {
  if (path_.empty()) return;
  std::string description = "A session recorded by corvane-sim --live, flying " + scenario.source;
  if (!scenario.description.empty()) description += ": " + scenario.description;
  header_ = scenario::HeaderLine(scenario, description);
}

void SessionRecord::Open() {
  // Add calls this for every event, so the test of file_ keeps the header from being added twice.
  if (path_.empty() || file_ != nullptr) return;
  if (outputs_ == nullptr) throw LiveError("a session record needs the run's outputs");
  file_ = &outputs_->Open(path_, "the session record");
  AddLine(header_);
}

void SessionRecord::Add(const scenario::Event& event, double t) {
  if (path_.empty()) return;
  Open();
  AddLine(scenario::EventLine(event, t));
}

void SessionRecord::AddLine(const std::string& line) {
  text_ += line;
  text_ += '\n';
}

// The session record above all: it flies the session again, pictures and transcript included.
void SessionRecord::Save() {
  if (file_ == nullptr) return;
  // Each try writes the whole text again, after Restart. When GiveUpOneFor or Restart returns
  // false, Save ends without a throw.
  while (!file_->Write(text_.data(), text_.size())) {
    if (!outputs_->GiveUpOneFor(*file_) || !outputs_->Restart(*file_)) return;
  }
}

}  // namespace sim::live
