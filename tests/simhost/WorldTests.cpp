// The stand-in host's world, looked up as the host operations look it up: by name, the first live
// object of that name in the order added; by handle, only handles the world made.
#include <gtest/gtest.h>

#include "simhost/World.h"

namespace corvane_test {
namespace {

using simhost::World;

// Exercises the world's lookups by name and by handle, and its return to an earlier state. Objects
// are added, some sharing a name, then removed, cleared or rolled back, and the lookups are asked
// again. Removing an object hides it from lookups by name but keeps its record, so its handle
// still resolves through Find until Clear or RollBack drops the record.
TEST(WorldLookups, ByNameFindTheFirstLiveObjectOfThatName) {
  World world;
  const OBJHANDLE body = world.AddBody("Twin");
  const OBJHANDLE first = world.AddVessel("Twin");
  const OBJHANDLE second = world.AddVessel("Twin");
  // The body was added first, so it wins the search over all objects, while FindVessel passes it
  // by.
  EXPECT_EQ(world.FindObject("Twin"), body);
  EXPECT_EQ(world.FindVessel("Twin"), first) << "a body of the same name is no vessel";
  world.Remove(first);
  EXPECT_EQ(world.FindVessel("Twin"), second);
  world.Remove(second);
  EXPECT_EQ(world.FindVessel("Twin"), nullptr);
  EXPECT_EQ(world.FindObject("Twin"), body);
  world.Remove(body);
  EXPECT_EQ(world.FindObject("Twin"), nullptr);
  const OBJHANDLE again = world.AddVessel("Twin");
  EXPECT_EQ(world.FindVessel("Twin"), again) << "a name can be used again after its vessel left";
  EXPECT_EQ(world.FindObject("twin"), nullptr) << "names are matched exactly";
  EXPECT_EQ(world.FindObject(""), nullptr);
}

TEST(WorldLookups, ByHandleKnowOnlyTheWorldsOwnRecords) {
  World world;
  const OBJHANDLE vessel = world.AddVessel("A");
  // Its address is a valid pointer that the world never handed out, so Find must answer null for
  // it.
  int stranger = 0;
  EXPECT_EQ(world.Find(reinterpret_cast<OBJHANDLE>(&stranger)), nullptr);
  EXPECT_EQ(world.Find(nullptr), nullptr);
  // Stops the test here on null, because the next line dereferences the result.
  ASSERT_NE(world.Find(vessel), nullptr);
  EXPECT_EQ(world.Find(vessel)->name, "A");
  world.Remove(vessel);
  EXPECT_NE(world.Find(vessel), nullptr) << "a removed vessel's record stays, harmless";
  EXPECT_EQ(world.LiveVessel(vessel), nullptr);
  world.Clear();
  EXPECT_EQ(world.Find(vessel), nullptr);
  EXPECT_EQ(world.FindObject("A"), nullptr);
}

TEST(WorldRollBack, BringsBackTheObjectsOfTheCheckpointAndDropsTheRest) {
  World world;
  const OBJHANDLE body = world.AddBody("Twin");
  const OBJHANDLE first = world.AddVessel("Twin");
  const OBJHANDLE second = world.AddVessel("Twin");
  const OBJHANDLE other = world.AddVessel("Other");
  // Four records at this point: the body and three vessels.
  const std::size_t checkpoint = world.RecordCount();

  // Both kinds of change follow the checkpoint: two of its objects are removed, and two new ones
  // are added, one of them taking the focus. RollBack has to undo them all.
  world.Remove(first);
  world.Remove(other);
  const OBJHANDLE added = world.AddVessel("Added");
  const OBJHANDLE third = world.AddVessel("Twin");
  world.SetFocus(added);
  world.RollBack(checkpoint);

  EXPECT_EQ(world.RecordCount(), checkpoint);
  // Had the first twin been put back at the end of the order, the lookup would give the second.
  EXPECT_EQ(world.FindVessel("Twin"), first) << "back in its place, ahead of the later twin";
  EXPECT_EQ(world.FindVessel("Other"), other);
  EXPECT_EQ(world.FindObject("Twin"), body);
  EXPECT_EQ(world.FindVessel("Added"), nullptr);
  EXPECT_EQ(world.Find(added), nullptr) << "a dropped object's handle is no longer the world's";
  EXPECT_EQ(world.Find(third), nullptr);
  // First, second and other; the body is not counted.
  EXPECT_EQ(world.LiveVesselCount(), 3u);
  EXPECT_NE(world.LiveVessel(world.Focus()), nullptr) << "the focus left the dropped vessel";
  world.Remove(first);
  EXPECT_EQ(world.FindVessel("Twin"), second) << "the name's order is whole again";
}

// "V" and the number: appended rather than "V" + std::to_string(i), which GCC 12 wrongly warns of.
std::string VesselName(int i) {
  std::string name = "V";
  name += std::to_string(i);
  return name;
}

TEST(WorldLookups, TenThousandVesselsAreEachFoundByNameAndHandle) {
  World world;
  std::vector<OBJHANDLE> vessels;
  // The handle of vessel i lands at index i, which the checks below rely on.
  for (int i = 0; i < 10000; ++i) vessels.push_back(world.AddVessel(VesselName(i)));
  // Every seventh vessel is checked, from 0 to 9996, which makes 1429 of them. Handles given out
  // early must still resolve after thousands of later additions.
  for (int i = 0; i < 10000; i += 7) {
    EXPECT_EQ(world.FindVessel(VesselName(i)), vessels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(world.LiveVessel(vessels[static_cast<std::size_t>(i)])->name, VesselName(i));
  }
}

}  // namespace
}  // namespace corvane_test
