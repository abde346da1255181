// What the display base does where a display class does not say otherwise: it uses no key,
// button or menu, and saves and restores nothing. Every host of ours shares these.
#include "../module/host/MfdBase.h"

bool MFD::ConsumeKeyBuffered(std::uint32_t) { return false; }
bool MFD::ConsumeKeyImmediate(char*) { return false; }
bool MFD::ConsumeButton(int, int) { return false; }
const char* MFD::ButtonLabel(int) { return nullptr; }
int MFD::ButtonMenu(const MFDBUTTONMENU**) const { return 0; }
void MFD::WriteStatus(FILEHANDLE) const {}
void MFD::ReadStatus(FILEHANDLE) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}
