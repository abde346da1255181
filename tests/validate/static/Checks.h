// Reading a static report in a test: the checks of one name, and whether one of them has an
// outcome and a line holding a text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "StaticCheck.h"

namespace validate::testing {

inline std::string Lines(const static_check::StaticReport& report) {
  std::string text;
  for (const auto& check : report.checks) {
    text += "  [" + check.name + "] " + static_check::FormatCheck(check) + "\n";
  }
  return text;
}

// Passes when some check of that name has that outcome and a line containing `text`.
inline ::testing::AssertionResult HasCheck(const static_check::StaticReport& report,
                                           std::string_view name, static_check::Outcome outcome,
                                           std::string_view text = {}) {
  for (const auto& check : report.checks) {
    if (check.name == name && check.outcome == outcome &&
        check.line.find(text) != std::string::npos) {
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "no " << static_check::OutcomeName(outcome) << " check \""
                                       << name << "\" saying \"" << text << "\" among:\n"
                                       << Lines(report);
}

inline bool AnyWithOutcome(const static_check::StaticReport& report,
                           static_check::Outcome outcome) {
  for (const auto& check : report.checks) {
    if (check.outcome == outcome) return true;
  }
  return false;
}

}  // namespace validate::testing
