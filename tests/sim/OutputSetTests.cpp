// The run's outputs as one set: nothing reaches its destination before the commit, what goes in
// place is written before any rename (so a device that fails leaves no file renamed), a set given
// up leaves nothing (not its temporary files, not the folders it made), a replaced file keeps its
// mode, owner and group, and a picture cairo could not write is never committed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/output/OutputSet.h"
#include "sim/render/PngFile.h"

namespace corvane_test {
namespace {

namespace fs = std::filesystem;
using sim::output::OutputError;
using sim::output::OutputFile;
using sim::output::OutputSet;

class OutputSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "corvane-outputs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Every name in the folder, hidden ones too, depth first.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      names.push_back(fs::relative(entry.path(), folder_).string());
    return names;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static void Put(OutputFile& file, const std::string& text) {
    ASSERT_TRUE(file.Write(text.data(), text.size())) << file.Reason();
  }

  fs::path folder_;
};

TEST_F(OutputSetTest, NothingIsThereBeforeTheCommitAndAllIsThereAfterIt) {
  OutputSet outputs;
  Put(outputs.Open(folder_ / "made" / "a.txt", "the first"), "one");
  Put(outputs.Open(folder_ / "b.txt", "the second"), "two");
  EXPECT_FALSE(fs::exists(folder_ / "made" / "a.txt"));
  EXPECT_FALSE(fs::exists(folder_ / "b.txt"));
  outputs.Commit();
  EXPECT_EQ(Read(folder_ / "made" / "a.txt"), "one");
  EXPECT_EQ(Read(folder_ / "b.txt"), "two");
  EXPECT_EQ(Left().size(), 3u) << "no temporary file stays: " << ::testing::PrintToString(Left());
}

// An unfinished output has no name at all, not even a hidden one, so that nothing can leave it
// behind: not a crash, not exit(), not SIGKILL. A replaced file stays as it was until the commit.
TEST_F(OutputSetTest, AnUnfinishedOutputHasNoNameInItsFolder) {
  std::ofstream(folder_ / "old.txt") << "the last run";
  OutputSet outputs;
  Put(outputs.Open(folder_ / "new.txt", "the new"), "new");
  Put(outputs.Open(folder_ / "old.txt", "the replaced"), "replaced");
  EXPECT_EQ(Left(), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(Read(folder_ / "old.txt"), "the last run");
  outputs.Commit();
  EXPECT_EQ(Read(folder_ / "new.txt"), "new");
  EXPECT_EQ(Read(folder_ / "old.txt"), "replaced");
  EXPECT_EQ(Left().size(), 2u) << ::testing::PrintToString(Left());
}

TEST_F(OutputSetTest, ASetGivenUpLeavesNeitherItsFilesNorTheFoldersItMade) {
  std::ofstream(folder_ / "kept.txt") << "the last run";
  {
    OutputSet outputs;
    outputs.MakeFolder(folder_ / "pictures" / "deeper", "the picture folder");
    Put(outputs.Open(folder_ / "pictures" / "deeper" / "p.png", "the picture"), "png");
    Put(outputs.Open(folder_ / "kept.txt", "the transcript"), "this run");
  }
  EXPECT_EQ(Left(), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(Read(folder_ / "kept.txt"), "the last run");
}

TEST_F(OutputSetTest, ADeviceThatFailsAtTheCommitLeavesEveryFileUnrenamed) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  std::ofstream(folder_ / "old.png") << "old";
  OutputSet outputs;
  Put(outputs.Open(folder_ / "old.png", "the picture"), "new");
  Put(outputs.Open("/dev/full", "the transcript"), "transcript");
  try {
    outputs.Commit();
    FAIL() << "committed onto /dev/full";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "/dev/full: cannot write the transcript: No space left on device");
  }
  EXPECT_EQ(Read(folder_ / "old.png"), "old") << "renamed before the device failed";
}

// A live session's commit: each output on its own.
TEST_F(OutputSetTest, CommittingWhatCanBeKeepsEveryOutputButThoseThatFailAndNamesThem) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  std::ofstream(folder_ / "old.png") << "old";
  OutputSet outputs;
  Put(outputs.Open(folder_ / "a.txt", "the transcript"), "one");
  Put(outputs.Open("/dev/full", "the picture"), "lost at the commit");
  OutputFile& given = outputs.Open(folder_ / "old.png", "the picture");
  Put(given, "new");
  outputs.Abandon(given, "No space left on device");
  Put(outputs.Open(folder_ / "made" / "b.txt", "the session record"), "two");

  const std::vector<std::string> failed = outputs.CommitWhatCan();
  EXPECT_EQ(Read(folder_ / "a.txt"), "one");
  EXPECT_EQ(Read(folder_ / "made" / "b.txt"), "two");
  EXPECT_EQ(Read(folder_ / "old.png"), "old") << "an output given up replaces nothing";
  ASSERT_EQ(failed.size(), 2u) << ::testing::PrintToString(failed);
  EXPECT_EQ(failed[0],
            (folder_ / "old.png").string() + ": cannot write the picture: No space left on device");
  EXPECT_EQ(failed[1].rfind("/dev/full: cannot write the picture: ", 0), 0u) << failed[1];
  EXPECT_EQ(Left().size(), 4u) << "no temporary file stays: " << ::testing::PrintToString(Left());
}

TEST_F(OutputSetTest, AnOutputGivenUpGivesItsRoomBackAtOnceAndTakesNoMoreWrites) {
  OutputSet outputs;
  OutputFile& picture = outputs.Open(folder_ / "p.png", "the picture");
  Put(picture, std::string(4096, 'x'));
  // Its temporary file: nameless where the file system makes one, otherwise a hidden name.
  ASSERT_LE(Left().size(), 1u) << ::testing::PrintToString(Left());
  outputs.Abandon(picture, "No space left on device");
  EXPECT_TRUE(Left().empty()) << ::testing::PrintToString(Left());
  EXPECT_FALSE(picture.Write("y", 1));
  EXPECT_TRUE(outputs.CommitWhatCan().size() == 1 && Left().empty())
      << ::testing::PrintToString(Left());
}

// The session record first: the others give way to it, the last opened first, and it starts again
// from nothing each time.
TEST_F(OutputSetTest, OutputsGiveWayToTheOneKeptTheLastOpenedFirst) {
  OutputSet outputs;
  Put(outputs.Open(folder_ / "transcript.jsonl", "the transcript"), "t");
  OutputFile& record = outputs.Open(folder_ / "session.jsonl", "the session record");
  Put(outputs.Open(folder_ / "001.png", "the picture"), "1");
  Put(outputs.Open(folder_ / "002.png", "the picture"), "2");
  Put(record, "half a line");
  outputs.Abandon(record, "No space left on device");

  ASSERT_TRUE(outputs.GiveUpOneFor(record));
  ASSERT_TRUE(outputs.Restart(record)) << record.Failure();
  Put(record, "the whole record\n");
  ASSERT_TRUE(outputs.GiveUpOneFor(record));
  ASSERT_TRUE(outputs.GiveUpOneFor(record));
  EXPECT_FALSE(outputs.GiveUpOneFor(record)) << "nothing is left to give up but the record";

  const std::vector<std::string> failed = outputs.CommitWhatCan();
  EXPECT_EQ(Read(folder_ / "session.jsonl"), "the whole record\n");
  EXPECT_EQ(Left(), std::vector<std::string>{"session.jsonl"});
  const std::string given =
      ": cannot write the picture: given up to make room for the session record";
  EXPECT_EQ(failed,
            (std::vector<std::string>{
                (folder_ / "transcript.jsonl").string() +
                    ": cannot write the transcript: given up to make room for the session "
                    "record",
                (folder_ / "001.png").string() + given, (folder_ / "002.png").string() + given}));
}

TEST_F(OutputSetTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
  const fs::path path = folder_ / "transcript.jsonl";
  std::ofstream(path) << "the last run";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // As root the file is given to another user first: the replacement must go back to them.
  const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
  const gid_t group = geteuid() == 0 ? 65534 : getegid();
  ASSERT_EQ(chown(path.c_str(), owner, group), 0);
  OutputSet outputs;
  Put(outputs.Open(path, "the transcript"), "this run");
  outputs.Commit();
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(Read(path), "this run");
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
}

TEST_F(OutputSetTest, APictureCairoCouldNotWriteIsReportedAndNeverCommitted) {
  // A surface in cairo's error state, as one is when memory runs short: nothing can be encoded.
  cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, -1);
  ASSERT_NE(cairo_surface_status(broken), CAIRO_STATUS_SUCCESS);
  {
    OutputSet outputs;
    OutputFile& picture = outputs.Open(folder_ / "001-mfd.png", "the picture");
    EXPECT_FALSE(sim::render::WritePng(broken, picture));
    EXPECT_EQ(picture.Failure(), (folder_ / "001-mfd.png").string() +
                                     ": cannot write the picture: " +
                                     cairo_status_to_string(cairo_surface_status(broken)));
    EXPECT_THROW(outputs.Commit(), OutputError) << "a failed picture must not be committed";
  }
  cairo_surface_destroy(broken);
  EXPECT_TRUE(Left().empty()) << ::testing::PrintToString(Left());
}

TEST_F(OutputSetTest, AnOutputThatIsAnInputOrAnotherOutputIsRefusedByItsFileNotItsName) {
  const fs::path scenario = folder_ / "flight.json";
  std::ofstream(scenario) << "{}";
  fs::create_hard_link(scenario, folder_ / "other-name.json");
  OutputSet outputs;
  outputs.AddInput(scenario, "the scenario");
  EXPECT_THROW(outputs.Reserve(folder_ / "other-name.json", "the transcript"), OutputError);
  EXPECT_THROW(outputs.Reserve(folder_ / "." / "flight.json", "the transcript"), OutputError);
  outputs.Reserve(folder_ / "new.png", "the picture");
  try {
    outputs.Reserve(folder_ / "sub" / ".." / "new.png", "the transcript");
    FAIL() << "two outputs of one run took one new file";
  } catch (const OutputError& error) {
    EXPECT_NE(std::string(error.what()).find("it is the same file as the picture"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(Read(scenario), "{}");
}

}  // namespace
}  // namespace corvane_test
