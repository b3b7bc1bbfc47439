// The calendar's save with other programs about: what it finds on the disk
// decides whether it writes, merges or puts its schedule beside the file;
// and a change made without the screen (an import, a sync) under the lock.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_save.h"
#include "calendar/schedule_update.h"
#include "tests/support/as_nobody.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/dos_lines.h"
#include "tests/support/kept_log.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using schedule_test::MakeSchedule;
using testing_support::EscapedLines;
using testing_support::KeepWorkingDirectory;
using testing_support::LockHolder;
using testing_support::ReadHostFile;
using testing_support::TempDir;
using testing_support::WriteHostFile;

constexpr int kShortWaitMs = 50;

const std::string kFile = CrLfLines({"Note", "05JAN27  Dentist", "<*>"});

class Disk {
 public:
  Disk() : dos_(("C=" + dir_.path().string()).c_str()) {}
  const Dos& dos() const { return dos_; }
  std::filesystem::path Path(std::string_view name = kScheduleFileName) const { return dir_.path() / name; }
  std::string Read(std::string_view name = kScheduleFileName) const { return ReadHostFile(Path(name)); }
  bool Has(std::string_view name) const { return std::filesystem::exists(Path(name)); }
  // The calendar's load, as at its start.
  Schedule Loaded() const {
    Schedule schedule = MakeSchedule();
    ReadScheduleFile(dos_, schedule);
    return schedule;
  }

 private:
  KeepWorkingDirectory cwd_;  // a Dos makes its C: root the working directory
  TempDir dir_;
  Dos dos_;
};

// What another program does between the calendar's load and its save.
using Meanwhile = std::function<void(const Disk&, std::unique_ptr<LockHolder>&)>;

struct Case {
  const char* name;
  Meanwhile meanwhile;
  SaveOutcome outcome;
  std::string file_after;    // "" when QELCLDR.SKD is no file then
  std::string beside_after;  // QELCLDR.SKD.NEW; "" when none is made
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"nothing happened", [](const Disk&, auto&) {}, SaveOutcome::kWritten,
     CrLfLines({"Note", "Mine", "05JAN27  Dentist", "<*>"}), ""},
    {"an import added two events",
     [](const Disk& disk, auto&) {
       WriteHostFile(disk.Path(), CrLfLines({"Note", "05JAN27  Dentist", "01FEB27  New one", "02FEB27  New two", "<*>"}));
     },
     SaveOutcome::kMerged,
     CrLfLines({"Note", "Mine", "05JAN27  Dentist", "01FEB27  New one", "02FEB27  New two", "<*>"}), ""},
    {"another program deleted the dentist",
     [](const Disk& disk, auto&) { WriteHostFile(disk.Path(), CrLfLines({"Note", "<*>"})); }, SaveOutcome::kMerged,
     CrLfLines({"Note", "Mine", "<*>"}), ""},
    {"written again as it was, as by a sync that brought nothing",
     [](const Disk& disk, auto&) {
       // A new file in its place: another inode, whatever the clock's grain.
       WriteHostFile(disk.Path("QELCLDR.TMP"), kFile);
       std::filesystem::rename(disk.Path("QELCLDR.TMP"), disk.Path());
     },
     SaveOutcome::kWritten, CrLfLines({"Note", "Mine", "05JAN27  Dentist", "<*>"}), ""},
    {"the file was taken away", [](const Disk& disk, auto&) { std::filesystem::remove(disk.Path()); },
     SaveOutcome::kWritten, CrLfLines({"Note", "Mine", "05JAN27  Dentist", "<*>"}), ""},
    {"the file cannot be read",
     [](const Disk& disk, auto&) {
       std::filesystem::remove(disk.Path());
       std::filesystem::create_directory(disk.Path());
     },
     SaveOutcome::kKeptBeside, "", CrLfLines({"Note", "Mine", "05JAN27  Dentist", "<*>"})},
    {"another program holds the lock",
     [](const Disk& disk, std::unique_ptr<LockHolder>& holder) {
       holder = std::make_unique<LockHolder>(disk.Path().string(), LockHolder::Holds::kLock);
     },
     SaveOutcome::kKeptBeside, kFile, CrLfLines({"Note", "Mine", "05JAN27  Dentist", "<*>"})},
};

class ScheduleSaveCases : public testing::TestWithParam<Case> {};

TEST_P(ScheduleSaveCases, SavesWhatBothWrote) {
  const Case& c = GetParam();
  Disk disk;
  WriteHostFile(disk.Path(), kFile);
  Schedule schedule = disk.Loaded();
  PlaceLine(schedule, "Mine", PlaceMode::kLoad);
  std::unique_ptr<LockHolder> holder;
  c.meanwhile(disk, holder);

  const ScheduleSave save = WriteSchedule(disk.dos(), schedule, kShortWaitMs);
  EXPECT_EQ(save.outcome, c.outcome);
  if (!c.file_after.empty()) {
    EXPECT_EQ(EscapedLines(disk.Read()), EscapedLines(c.file_after));
  }
  EXPECT_EQ(disk.Has(kScheduleBesideName), !c.beside_after.empty());
  if (!c.beside_after.empty()) {
    EXPECT_EQ(EscapedLines(disk.Read(kScheduleBesideName)), EscapedLines(c.beside_after));
  }
  // Written or merged, the schedule is the file; kept beside, it still
  // waits to be saved.
  const bool saved = c.outcome == SaveOutcome::kWritten || c.outcome == SaveOutcome::kMerged;
  EXPECT_EQ(schedule.DirtyCount == 0, saved);
  if (saved) {
    EXPECT_EQ(EscapedLines(ScheduleText(schedule)), EscapedLines(c.file_after));
  }
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, ScheduleSaveCases, testing::ValuesIn(kCases), testing_support::CaseName());

// Two calendars on one file: each save keeps what the other wrote, and a
// calendar that merged shows the other's lines.
TEST(ScheduleSave, TwoCalendarsOnOneFileKeepEachOthersLines) {
  Disk disk;
  WriteHostFile(disk.Path(), kFile);
  Schedule first = disk.Loaded();
  Schedule second = disk.Loaded();
  PlaceLine(first, "First's note", PlaceMode::kLoad);
  PlaceLine(second, "Second's note", PlaceMode::kLoad);
  EXPECT_EQ(WriteSchedule(disk.dos(), first).outcome, SaveOutcome::kWritten);
  EXPECT_EQ(WriteSchedule(disk.dos(), second).outcome, SaveOutcome::kMerged);
  PlaceLine(first, "First again", PlaceMode::kLoad);
  EXPECT_EQ(WriteSchedule(disk.dos(), first).outcome, SaveOutcome::kMerged);
  const std::string all = CrLfLines({"Note", "First's note", "First again", "Second's note", "05JAN27  Dentist", "<*>"});
  EXPECT_EQ(EscapedLines(disk.Read()), EscapedLines(all));
  EXPECT_EQ(EscapedLines(ScheduleText(first)), EscapedLines(all));
  // Nothing changed since: the next save of each writes the same file.
  PlaceLine(second, "Second again", PlaceMode::kLoad);
  EXPECT_EQ(WriteSchedule(disk.dos(), second).outcome, SaveOutcome::kMerged);
  EXPECT_NE(disk.Read().find("First again\r\n"), std::string::npos);
  EXPECT_NE(disk.Read().find("Second again\r\n"), std::string::npos);
}

// A file that could not be read at the start is never written over.
TEST(ScheduleSave, AFileThatCouldNotBeReadIsNeverWrittenOver) {
  Disk disk;
  std::filesystem::create_directory(disk.Path());
  Schedule schedule = disk.Loaded();
  PlaceLine(schedule, "Mine", PlaceMode::kLoad);
  const ScheduleSave save = WriteSchedule(disk.dos(), schedule);
  EXPECT_EQ(save.outcome, SaveOutcome::kKeptBeside);
  EXPECT_EQ(SaveMessage(save), "< QELCLDR.SKD cannot be read!  Yours is saved as QELCLDR.SKD.NEW >");
  EXPECT_TRUE(std::filesystem::is_directory(disk.Path()));
  EXPECT_EQ(disk.Read(kScheduleBesideName), CrLfLines({"Mine", "<*>"}));
}

// With the log on, a save into a read-only directory and a load of a file
// the user may not read each add a line with the host's reason (the
// screen's message says only that the file was not saved); off, nothing is
// written. As root the steps run as nobody, who may not.
TEST(ScheduleSave, AFailureIsLoggedWithTheHostsReasonWhileTheLogIsOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const KeepWorkingDirectory cwd;
    const TempDir tree;
    const std::filesystem::path drive = tree.path() / "c";
    std::filesystem::create_directory(drive);
    WriteHostFile(drive / "QELCLDR.SKD", kFile);
    ASSERT_EQ(chmod((drive / "QELCLDR.SKD").c_str(), 0), 0);
    ASSERT_EQ(chmod(drive.c_str(), 0555), 0);
    const std::filesystem::path file = tree.path() / "state" / "log";
    const testing_support::KeptLog log("qelcldr", on ? file : "");
    const int outcome = testing_support::RunAsNobody(tree.path(), [&] {
      const Dos dos(("C=" + drive.string()).c_str());
      Schedule schedule = MakeSchedule();
      if (ReadScheduleFile(dos, schedule).err != kDosPermissionDenied) return 1;
      // Read at last, so that the save goes to the file itself.
      chmod((drive / "QELCLDR.SKD").c_str(), 0644);
      if (ReadScheduleFile(dos, schedule).err != kDosOk) return 1;
      PlaceLine(schedule, "Mine", PlaceMode::kLoad);
      const ScheduleSave save = WriteSchedule(dos, schedule);
      return save.outcome == SaveOutcome::kFailed && save.err == kDosPermissionDenied ? 0 : 2;
    });
    EXPECT_EQ(outcome, 0) << "1: the load, 2: the save was not refused";
    const std::string line = ": DOS error 70: Permission denied (errno 13)";
    const std::string path = (drive / "QELCLDR.SKD").string();
    const std::vector<std::string> expected = {"qelcldr load " + path + line, "qelcldr save " + path + line};
    EXPECT_EQ(log.Lines(), on ? expected : std::vector<std::string>());
    EXPECT_EQ(std::filesystem::exists(file), on);
    chmod(drive.c_str(), 0755);
  }
}

struct UpdateCase {
  const char* name;
  std::function<void(const Disk&)> before;
  bool lock_held;
  int error;
  std::string problem;
  std::string file_after;  // "": no regular file
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

const UpdateCase kUpdateCases[] = {
    {"a schedule", [](const Disk& disk) { WriteHostFile(disk.Path(), kFile); }, false, kDosOk, "",
     CrLfLines({"Note", "Imported", "05JAN27  Dentist", "<*>"})},
    {"no schedule yet: one is made", [](const Disk&) {}, false, kDosOk, "", CrLfLines({"Imported", "<*>"})},
    {"a schedule that is no file", [](const Disk& disk) { std::filesystem::create_directory(disk.Path()); }, false,
     kDosPathFileAccess, ": Is a directory; nothing changed", ""},
    {"another program holds the lock", [](const Disk& disk) { WriteHostFile(disk.Path(), kFile); }, true,
     kDosFileInUse, ": In use by another program; nothing changed, try again", kFile},
};

class ScheduleUpdateCases : public testing::TestWithParam<UpdateCase> {};

TEST_P(ScheduleUpdateCases, ChangesOnlyAFileItCouldRead) {
  const UpdateCase& c = GetParam();
  Disk disk;
  c.before(disk);
  std::unique_ptr<LockHolder> holder;
  if (c.lock_held) holder = std::make_unique<LockHolder>(disk.Path().string(), LockHolder::Holds::kLock);
  Schedule schedule = MakeSchedule();
  std::string problem;
  const int err = UpdateScheduleFile(disk.dos(), schedule, [](Schedule& held) {
    PlaceLine(held, "Imported", PlaceMode::kLoad);
    return true;
  }, "nothing changed", problem, kShortWaitMs);
  EXPECT_EQ(err, c.error);
  EXPECT_EQ(problem, c.problem.empty() ? "" : disk.Path().string() + c.problem);
  if (c.file_after.empty()) {
    EXPECT_FALSE(std::filesystem::is_regular_file(disk.Path()));
  } else {
    EXPECT_EQ(EscapedLines(disk.Read()), EscapedLines(c.file_after));
  }
}

INSTANTIATE_TEST_SUITE_P(Update, ScheduleUpdateCases, testing::ValuesIn(kUpdateCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
