// The host's own access to the members of the display bases that only it writes: cw, ch and the
// instrument pointer, written into every new display object after the message handler returns
// it, and the base's records that the host's operations work on.
#pragma once

#include "../module/host/MfdBase.h"

struct HostAccess {
  static void WriteHostMembers(MFD& mfd, DWORD cw, DWORD ch, HostDisplay* instrument) {
    mfd.cw = cw;
    mfd.ch = ch;
    mfd.instrument_ = instrument;
  }
  static DWORD CharWidth(const MFD& mfd) { return mfd.cw; }
  static DWORD CharHeight(const MFD& mfd) { return mfd.ch; }
  static HostDisplay* Instrument(const MFD& mfd) { return mfd.instrument_; }
};
