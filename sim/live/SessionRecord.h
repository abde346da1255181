// The session record: the session as a scenario that flies it again, the scenario's header line
// and then every event carried, the scenario's and the pilot's, as it was carried. It is kept in
// memory and written when the session ends, before the other outputs: where there is no room for
// it then, the others are given up, the last opened first, until it fits.
#pragma once

#include <string>

#include "sim/output/OutputSet.h"
#include "sim/scenario/Scenario.h"

namespace sim::live {

class SessionRecord {
 public:
  // `path` empty: no record is kept. `outputs` are the run's, which the record joins; needed
  // with a path.
  SessionRecord(const scenario::Scenario& scenario, std::string path, output::OutputSet* outputs);

  // Opens the record in the run's outputs, once the flight is under way (the module loaded, its
  // outputs checked); it takes its name with them when the session ends. Throws LiveError without
  // the run's outputs and output::OutputError when it cannot be opened.
  void Open();
  void Add(const scenario::Event& event, double t);
  // Writes the whole record, giving up other outputs for it where the disk has no room.
  void Save();

 private:
  void AddLine(const std::string& line);

  std::string path_;
  output::OutputSet* outputs_;
  std::string header_;
  output::OutputFile* file_ = nullptr;
  std::string text_;  // the whole record, written at the end
};

}  // namespace sim::live
