// Every name the host exports is exported by the stand-in Orbiter.exe: a module importing one
// the stand-in does not model loads with each import bound to the stand-in's own export (not to
// Wine's stub that aborts at the first call), and each call returns a defined value, leaves the
// stack as its convention wants it, and is counted as "not modelled".
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/UnmodelledCalls.h"
#include "simhost/windows/msabi/Bridge.h"
#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "support/ModuleFixture.h"

namespace corvane_test {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

// Holds the loaded DLL for each test. The tally of unmodelled calls lives outside the fixture, so
// it is cleared on both sides of a test: the exact counts below hold only if nothing is left over
// from an earlier one.
class UnmodelledExports : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    MakeDefaultWorld();
    simhost::ResetUnmodelledCalls();
    dll = LoadLibraryA("UnmodelledCalls.dll");
    ASSERT_NE(dll, nullptr) << "UnmodelledCalls.dll beside Orbiter.exe: error " << GetLastError();
  }
  // GoogleTest runs this even after a fatal failure in SetUp, so `dll` may still be null here.
  void TearDown() override {
    if (dll != nullptr) FreeLibrary(dll);
    simhost::ResetUnmodelledCalls();
    ModuleTest::TearDown();
  }
  HMODULE dll = nullptr;
};

// An HMODULE is the address the image is mapped at, so adding a relative virtual address gives a
// usable pointer. This holds for a loaded module, not for raw file offsets.
template <typename T>
const T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

TEST_F(UnmodelledExports, BindToTheStandInsOwnExports) {
  const HMODULE program = GetModuleHandleA(nullptr);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(dll);
  const auto* nt = At<IMAGE_NT_HEADERS>(dll, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  int checked = 0;
  // The descriptor table has no stored length; a zeroed entry ends it.
  for (const auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(dll, directory.VirtualAddress); d->Name != 0;
       ++d) {
    // Orbiter.exe must be the only import source: a DLL that also imported from a runtime library
    // would stop the test here.
    ASSERT_STREQ(At<char>(dll, d->Name), "Orbiter.exe");
    // Two parallel arrays: the first still holds the imported names after loading, while the
    // loader has overwritten the second with the addresses it resolved. Stepping them together
    // pairs each name with its binding.
    const auto* names = At<IMAGE_THUNK_DATA>(dll, d->OriginalFirstThunk);
    const auto* bound = At<IMAGE_THUNK_DATA>(dll, d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++bound, ++checked) {
      // Each entry is read as an import by name; an ordinal import holds no address of a name
      // here.
      const char* name = reinterpret_cast<const char*>(
          At<IMAGE_IMPORT_BY_NAME>(dll, static_cast<DWORD>(names->u1.AddressOfData))->Name);
      const FARPROC exported = GetProcAddress(program, name);
      EXPECT_NE(exported, nullptr) << name << " is not exported by the stand-in";
      EXPECT_EQ(reinterpret_cast<const void*>(bound->u1.Function),
                reinterpret_cast<const void*>(exported))
          << name << " is bound to something other than the stand-in's export";
    }
  }
  // Summed over the descriptors, so an empty import table or a walk that ends early cannot pass
  // unnoticed.
  EXPECT_EQ(checked, 13);
}

TEST_F(UnmodelledExports, ReturnDefinedValuesAndAreCounted) {
  using Call = void (*)(CorvaneUnmodelledResults*);
  const auto call = reinterpret_cast<Call>(
      reinterpret_cast<void (*)()>(GetProcAddress(dll, "CorvaneCallUnmodelled")));
  ASSERT_NE(call, nullptr);
  CorvaneUnmodelledResults r;
  // An int left untouched would read 0x7f7f7f7f, not 0, and a pointer would not be null.
  std::memset(&r, 0x7f, sizeof r);  // what a stub leaves unwritten shows
  call(&r);
  EXPECT_EQ(r.simTime, 0.0);
  EXPECT_EQ(r.paused, 0);
  EXPECT_EQ(r.cmdLineLength, 0);
  EXPECT_EQ(r.sketchpad, nullptr);
  EXPECT_EQ(r.surface, nullptr);
  EXPECT_THAT(r.groundVector, ElementsAre(0.0, 0.0, 0.0));
  EXPECT_EQ(r.mass, 0.0);
  EXPECT_THAT(r.surfaceNormal, ElementsAre(0.0, 0.0, 0.0));
  EXPECT_EQ(r.nameLength, 0);
  EXPECT_EQ(r.windowResult, 0);
  EXPECT_EQ(r.stackIntact, 1);

  // The second call shows that repeats add to a function's count: the list below has one entry per
  // function, each with 2 calls.
  call(&r);
  const std::vector<simhost::UnmodelledCall> calls = simhost::UnmodelledCalls();
  std::vector<std::string> lines;
  for (const auto& c : calls) lines.push_back(simhost::Describe(c));
  // Order is free but the set is exact, so one further unmodelled function, or a different count,
  // fails.
  EXPECT_THAT(
      lines,
      ::testing::UnorderedElementsAre(
          "not modelled: bool __cdecl oapiGetPause(void) (2 calls)",
          "not modelled: char const * __cdecl oapiGetCmdLine(void) (2 calls)",
          "not modelled: void * __cdecl oapiCreateSurfaceEx(int,int,unsigned long) (2 calls)",
          "not modelled: class oapi::Sketchpad * __cdecl oapiGetSketchpad(void *) (2 calls)",
          "not modelled: double __cdecl oapiGetSimTime(void) (2 calls)",
          "not modelled: long __stdcall WndProc(struct HWND__ *,unsigned int,unsigned int,long) (2 "
          "calls)",
          "not modelled: public: char * __thiscall VESSEL::GetName(void)const (2 calls)",
          "not modelled: public: double __thiscall VESSEL::GetMass(void)const (2 calls)",
          "not modelled: public: union VECTOR3 __thiscall VESSEL::GetSurfaceNormal(void)const (2 "
          "calls)",
          "not modelled: public: void __thiscall VESSEL::SetThrusterGroupLevel(enum "
          "THGROUP_TYPE,double)const (2 calls)",
          "not modelled: union VECTOR3 __cdecl oapiGetGroundVector(void *,double,double,int) (2 "
          "calls)"));
  // The modelled operations it called are not among them.
  for (const auto& c : calls) EXPECT_EQ(c.name.find("oapiGetFocusObject"), std::string::npos);
}

TEST_F(UnmodelledExports, CountEveryExportOfTheHostsListThatIsNotModelled) {
  // 1146 exports, of which 57 are modelled and 23 are vftables (data, not calls).
  EXPECT_EQ(corvane_msabi_UnmodelledCount(), 1146 - 57 - 23);
  EXPECT_TRUE(simhost::UnmodelledCalls().empty());
  // Indexes start at 0, so with 1066 names the valid ones are 0 to 1065; -1 and 1066 lie just
  // outside and must give null.
  EXPECT_EQ(corvane_msabi_UnmodelledName(-1), nullptr);
  EXPECT_EQ(corvane_msabi_UnmodelledName(corvane_msabi_UnmodelledCount()), nullptr);
}

}  // namespace
}  // namespace corvane_test
