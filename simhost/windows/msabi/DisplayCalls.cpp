// The host's calls on a display object, in the Microsoft C++ ABI: through the vtable by slot, the
// host's dynamic_cast (which needs the object's RTTI), and delete through the virtual destructor
// (the module's deleting destructor, hence the module's own operator delete).
#include "../../../module/host/MfdBase.h"
#include "Bridge.h"
#include "Mfd2.h"  // the host's device-independent display class; a GraphMFD is not one

// The host's own access to the members only it writes.
struct HostAccess {
  static void Write(MFD& mfd, DWORD cw, DWORD ch, HostDisplay* instrument) {
    mfd.cw = cw;
    mfd.ch = ch;
    mfd.instrument_ = instrument;
  }
  static void Read(const MFD& mfd, CorvaneMfdMembers& members) {
    members = {mfd.W, mfd.H, mfd.cw, mfd.ch, mfd.pV, mfd.instrument_};
  }
};

namespace {
MFD* Mfd(void* object) { return static_cast<MFD*>(object); }
}  // namespace

void corvane_msabi_Paint(void* object, HDC hdc) { Mfd(object)->Redraw(hdc); }
bool corvane_msabi_ConsumeKeyBuffered(void* object, DWORD key) {
  return Mfd(object)->ConsumeKeyBuffered(key);
}
bool corvane_msabi_ConsumeKeyImmediate(void* object, char* keyStates) {
  return Mfd(object)->ConsumeKeyImmediate(keyStates);
}
bool corvane_msabi_ConsumeButton(void* object, int bt, int event) {
  return Mfd(object)->ConsumeButton(bt, event);
}
char* corvane_msabi_ButtonLabel(void* object, int bt) { return Mfd(object)->ButtonLabel(bt); }
int corvane_msabi_ButtonMenu(void* object, const MFDBUTTONMENU** menu) {
  return Mfd(object)->ButtonMenu(menu);
}
void corvane_msabi_WriteStatus(const void* object, FILEHANDLE file) {
  static_cast<const MFD*>(object)->WriteStatus(file);
}
void corvane_msabi_ReadStatus(void* object, FILEHANDLE file) { Mfd(object)->ReadStatus(file); }
void corvane_msabi_StoreStatus(void* object) { Mfd(object)->StoreStatus(); }
void corvane_msabi_RecallStatus(void* object) { Mfd(object)->RecallStatus(); }
void corvane_msabi_Delete(void* object) { delete Mfd(object); }
void corvane_msabi_WriteHostMembers(void* object, DWORD cw, DWORD ch, void* instrument) {
  HostAccess::Write(*Mfd(object), cw, ch, static_cast<HostDisplay*>(instrument));
}
bool corvane_msabi_IsMfd2(void* object) { return dynamic_cast<MFD2*>(Mfd(object)) != nullptr; }
void corvane_msabi_Members(const void* object, CorvaneMfdMembers* members) {
  HostAccess::Read(*static_cast<const MFD*>(object), *members);
}

// RTTI records start with a pointer to type_info's vtable, which msvcrt exports as data; the
// MinGW linker does not import data by plain name, so the host has its own. The dynamic_cast
// compares type descriptors by name and never calls through it.
namespace {
void TypeInfoDestructor() {}
}  // namespace
extern "C" const void* const corvaneHostTypeInfoVtable[1] __asm__("??_7type_info@@6B@") = {
    reinterpret_cast<const void*>(&TypeInfoDestructor)};
