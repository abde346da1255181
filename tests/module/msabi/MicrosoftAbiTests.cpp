// What only the Microsoft-ABI tier can show: the module loaded as the released hosts load it, with
// imports bound to what the host and the system really export, a display object that takes the
// host's writes into its members, a button menu read at the packed stride, the RTTI the host's
// dynamic_cast needs, and a display object above 4 GiB on x64, where a cut handler result shows.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "simhost/windows/msabi/ModuleHeap.h"
#include "support/ModuleFixture.h"
#include "support/ModuleReleases.h"

namespace corvane_test {
namespace {

using simhost::FailModuleAllocations;
using simhost::InModuleHeap;

using ::testing::ElementsAre;
using ::testing::StartsWith;

using MicrosoftAbi = ModuleTest;

HMODULE LoadedModule(simhost::Host& host) { return static_cast<HMODULE>(host.Loader().Handle()); }

template <typename T>
const T* At(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

struct Import {
  std::string dll;
  std::string name;
  const void* bound;
};

std::vector<Import> ImportsOf(HMODULE module) {
  std::vector<Import> imports;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = At<IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (const auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress); d->Name != 0;
       ++d) {
    const auto* names = At<IMAGE_THUNK_DATA>(module, d->OriginalFirstThunk);
    const auto* bound = At<IMAGE_THUNK_DATA>(module, d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++bound) {
      const auto* byName =
          At<IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
      imports.push_back({At<char>(module, d->Name), reinterpret_cast<const char*>(byName->Name),
                         reinterpret_cast<const void*>(bound->u1.Function)});
    }
  }
  return imports;
}

// Wine binds an import that its exporter lacks to a stub instead of refusing the load, as Windows
// does; so every bound slot must be the exporter's own export of that name.
TEST_F(MicrosoftAbi, EveryImportIsBoundToItsExportersOwnExport) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const std::vector<Import> imports = ImportsOf(LoadedModule(host));
  int fromHost = 0;
  for (const Import& import : imports) {
    SCOPED_TRACE(import.dll + " " + import.name);
    HMODULE exporter = GetModuleHandleA(import.dll.c_str());
    ASSERT_NE(exporter, nullptr);
    const void* exported =
        reinterpret_cast<const void*>(GetProcAddress(exporter, import.name.c_str()));
    ASSERT_NE(exported, nullptr) << "not exported";
    if (import.dll == "Orbiter.exe") ++fromHost;
    // The tier's own rebinding of the heap, done before the module started.
    if (import.dll == "msvcrt.dll" && (import.name == "malloc" || import.name == "free")) continue;
    EXPECT_EQ(import.bound, exported);
  }
  EXPECT_EQ(fromHost, 27);  // the host operations the module calls, imports-<arch>.txt
}

TEST_F(MicrosoftAbi, InitLibStartsTheModuleInsideItsDllMain) {
  ASSERT_NO_FATAL_FAILURE(Load());
  ASSERT_EQ(host.displays.Modes().size(), 1u);
  EXPECT_TRUE(host.displays.Modes().front().registeredInInitLib);
  ASSERT_TRUE(host.moduleBuildDate.has_value());
  EXPECT_EQ(host.moduleBuildDate->size(), 11u) << *host.moduleBuildDate;  // "Mmm dd yyyy"
  EXPECT_EQ(host.moduleApiVersion, 60425);
  EXPECT_THAT(host.journal.Lines(),
              ElementsAre(StartsWith("InitLib(0x"), "Date2Int(\"Apr 25 2006\") -> 60425",
                          StartsWith("oapiRegisterMFDMode(\"Corvane\", 50, ")));
}

TEST_F(MicrosoftAbi, HandlerDeclinesMessageFourSoTheHostSendsMessageOne) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  const int display = Open();
  EXPECT_EQ(Display(display).openMessage, static_cast<int>(OAPI_MSG_MFD_OPENED));
  EXPECT_FALSE(Display(display).isMfd2);  // the host's dynamic_cast<MFD2*> ran, and said no
}

TEST_F(MicrosoftAbi, DisplayKeepsWorkingAfterTheHostWritesItsMembers) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  const int display = Open(256, 200);
  const simhost::MfdMembers m = simhost::MembersOf(Display(display));
  EXPECT_EQ(m.w, 256u);
  EXPECT_EQ(m.h, 200u);
  // The cell of the display font at 200 pixels high: 9 by 5.
  EXPECT_EQ(m.cw, 5u);
  EXPECT_EQ(m.ch, 9u);
  EXPECT_EQ(m.vessel, static_cast<void*>(world.Find(shuttle)->vessel.get()));
  EXPECT_EQ(m.instrument, static_cast<void*>(&Display(display)));
  // The graphs, the recorder and the commands behind those members are untouched.
  for (double t = 0; t <= 10; t += 5) Step(t);
  EXPECT_EQ(SampleIndex(display), 3);
  EXPECT_TRUE(Press(display, 1));
  host.journal.Clear();
  const simhost::Canvas& canvas = Paint(display);
  ASSERT_EQ(canvas.plots.size(), 1u);
  EXPECT_EQ(canvas.plots[0].graph, 1);
  EXPECT_EQ(canvas.plots[0].bottom, 198);
  // The host's Title finds its record of the display through the instrument pointer it wrote.
  EXPECT_THAT(host.journal.Matching("MFD::Title("),
              ElementsAre(StartsWith("MFD::Title(display#" + std::to_string(display) + ", ")));
}

TEST_F(MicrosoftAbi, ButtonMenuReadsRightAtThePackedStride) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  const int display = Open();
  const MFDBUTTONMENU* menu = nullptr;
  ASSERT_EQ(Menu(display, &menu), 5);
  // Read as the host does: a record every two pointers and one byte, whatever the declaration.
  const std::size_t stride = 2 * sizeof(void*) + 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(menu);
  const char* texts[] = {"Select Target Vessel", "Select Plot Mode", "Reverse Axes",
                         "Pause Data Collection", "Clear Plot Data"};
  const char selects[] = {'T', 'M', 'R', 'P', 'L'};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const char* line1 = nullptr;
    const char* line2 = reinterpret_cast<const char*>(1);
    std::memcpy(&line1, bytes + i * stride, sizeof line1);
    std::memcpy(&line2, bytes + i * stride + sizeof(void*), sizeof line2);
    EXPECT_STREQ(line1, texts[i]);
    EXPECT_EQ(line2, nullptr);
    EXPECT_EQ(static_cast<char>(bytes[i * stride + 2 * sizeof(void*)]), selects[i]);
  }
}

// The name in the type descriptor that the object's vtable leads to (its complete object locator
// sits just before the vtable): image-relative on x64, absolute on x86.
std::string RttiName(const void* object) {
  const auto* vtable = *static_cast<const void* const* const*>(object);
  const auto* locator = static_cast<const std::uint32_t*>(vtable[-1]);
  const char* descriptor = nullptr;
  if (sizeof(void*) == 8) {
    EXPECT_EQ(locator[0], 1u) << "signature of an image-relative locator";
    const char* imageBase = reinterpret_cast<const char*>(locator) - locator[5];  // its own RVA
    descriptor = imageBase + locator[3];
  } else {
    EXPECT_EQ(locator[0], 0u);
    descriptor = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(locator[3]));
  }
  const void* typeInfoVtable = nullptr;
  std::memcpy(&typeInfoVtable, descriptor, sizeof typeInfoVtable);
  EXPECT_NE(typeInfoVtable, nullptr) << "type_info's vtable";
  return descriptor + 2 * sizeof(void*);
}

TEST_F(MicrosoftAbi, DisplayObjectCarriesTheRttiOfItsClass) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  const int display = Open();
  EXPECT_EQ(RttiName(Display(display).object), ".?AVCorvaneMFD@@");
}

// Displays live in storage the module keeps from load, in its image (which lld-link places above
// 4 GiB on x64), and beyond 32 open at once on the module's heap, which this tier places above
// 4 GiB too: either way a handler result cut to 32 bits would show.
TEST_F(MicrosoftAbi, DisplayObjectsLieAboveFourGiBOnX64) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "x86: a handler result holds every address";
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  for (int n = 0; n < 33; ++n) {
    const int display = Open();
    const auto address = reinterpret_cast<std::uintptr_t>(Display(display).object);
    EXPECT_GT(address, std::uintptr_t{0xFFFFFFFFu}) << "display " << n;
    EXPECT_EQ(InModuleHeap(Display(display).object), n == 32) << "display " << n;
    EXPECT_EQ(Paint(display).plots.size(), 1u);
  }
}

// The module's heap is msvcrt's, which can fail: a display is had all the same, since the host
// writes into whatever message 1 returns.
TEST_F(MicrosoftAbi, DisplaysOpenWithTheModuleHeapExhausted) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  FailModuleAllocations(1000);
  const int display = Open();
  FailModuleAllocations(0);
  EXPECT_FALSE(InModuleHeap(Display(display).object));
  EXPECT_EQ(Paint(display).plots.size(), 1u);
}

// A buffer that cannot be allocated at start: no mode is registered, and unloading is harmless.
TEST_F(MicrosoftAbi, StartWithoutMemoryRegistersNoMode) {
  for (int failures = 1; failures <= 4; ++failures) {
    SCOPED_TRACE(failures);
    host.Reset();
    MakeDefaultWorld();
    FailModuleAllocations(failures);  // the module's first allocations are its buffers
    ASSERT_NO_FATAL_FAILURE(Load());
    FailModuleAllocations(0);
    EXPECT_TRUE(host.displays.Modes().empty());
    Step(0.0);
    ASSERT_NO_FATAL_FAILURE(Unload());
  }
}

std::vector<void*> released;
void NoteRelease(void* block) { released.push_back(block); }

// The host deletes a display through its virtual destructor: the module's deleting destructor
// gives a kept slot back for the next display, and a heap display to the module's own delete.
TEST_F(MicrosoftAbi, CloseGivesTheStorageBackThroughTheModulesDeletingDestructor) {
  MakeDefaultWorld();
  ASSERT_NO_FATAL_FAILURE(Load());
  std::vector<int> displays;
  for (int n = 0; n < 33; ++n) displays.push_back(Open());
  void* slot = Display(displays.front()).object;
  void* heap = Display(displays.back()).object;
  released.clear();
  ObserveModuleReleases(host, NoteRelease);
  host.displays.Close(displays.front());
  host.displays.Close(displays.back());
  ObserveModuleReleases(host, nullptr);
  EXPECT_THAT(released, ElementsAre(heap));
  EXPECT_EQ(Display(Open()).object, slot) << "the slot is had again";
}

}  // namespace
}  // namespace corvane_test
