// Whole-file operations and their error numbers.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "tests/support/as_nobody.h"
#include "tests/support/file_size_limit.h"
#include "tests/unit/platform/dos/temp_tree.h"

namespace qel {
namespace {

using test::HostState;
using test::TempTree;

// Each test builds a Dos on a temporary tree mapped as C:, acts on it through DOS paths, then
// looks at the host files through c_ to see what really happened. SetUp leaves one entry in Menu
// and three in the root (Menu, plain, pipe). Tests count entries against these numbers to show
// that no temporary or second file was left behind, so another entry made here changes the counts
// they expect.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    c_.Dir("Menu");
    c_.File("Menu/Qelpass.dat", "old\r\n");
    c_.File("plain", "x");
    // A FIFO with nobody at the other end: a plain blocking open of it would wait for a partner,
    // so the pipe rows below also show that an operation comes back at all.
    ASSERT_EQ(mkfifo(c_.Path("pipe").c_str(), 0644), 0);
  }
  // The setting's text is a temporary that lasts only until the constructor returns.
  Dos MakeDos() const { return Dos(("C=" + c_.root()).c_str()); }

  HostState host_;
  TempTree c_;
};

TEST_F(DosFiles, ReadWholeFindsTheFileWithoutRegardToCase) {
  const Dos dos = MakeDos();
  std::string bytes;
  EXPECT_EQ(dos.ReadWhole("C:\\MENU\\QELPASS.DAT", bytes), kDosOk);
  EXPECT_EQ(bytes, "old\r\n");
  EXPECT_TRUE(dos.Exists("\\menu\\qelpass.dat"));
  // Exists answers for files only: a directory that is there gets the same no as a missing name or
  // an unmapped drive.
  EXPECT_FALSE(dos.Exists("\\menu"));
  EXPECT_FALSE(dos.Exists("\\menu\\nothere"));
  EXPECT_FALSE(dos.Exists("Q:\\x"));
}

// The number the program traps, and the host's reason behind it that the
// command lines tell.
TEST_F(DosFiles, ErrorNumbersAndTheirReasons) {
  enum class Op { kRead, kWrite, kAppend, kDelete };
  struct Case {
    Op op;
    const char* dos_path;
    int error;
    const char* reason;
  };
  // A missing last name is "file not found", while a missing directory before it is "path not
  // found". A plain file used as a directory, as in \plain\x, counts as the latter. Writing or
  // appending has no "file not found" row, since a missing last name is then a file to make.
  const Case cases[] = {
      {Op::kRead, "\\menu\\nothere", kDosFileNotFound, "No such file or directory"},
      {Op::kRead, "\\nodir\\x", kDosPathNotFound, "No such file or directory"},
      {Op::kRead, "\\plain\\x", kDosPathNotFound, "No such file or directory"},
      {Op::kRead, "\\menu", kDosPathFileAccess, "Is a directory"},
      {Op::kRead, "\\pipe", kDosPathFileAccess, "Not a regular file"},  // and no hang
      {Op::kRead, "Q:\\x", kDosDeviceUnavailable, "Device unavailable"},
      {Op::kWrite, "\\nodir\\x", kDosPathNotFound, "No such file or directory"},
      {Op::kWrite, "\\menu", kDosPathFileAccess, "Is a directory"},
      {Op::kWrite, "\\pipe", kDosPathFileAccess, "Not a regular file"},
      {Op::kWrite, "", kDosBadFileNameForm, "Bad file name"},
      {Op::kAppend, "\\nodir\\x", kDosPathNotFound, "No such file or directory"},
      {Op::kAppend, "\\menu", kDosPathFileAccess, "Is a directory"},
      {Op::kAppend, "\\pipe", kDosDeviceUnavailable, "No such device or address"},  // no reader: no hang
      {Op::kDelete, "\\menu\\nothere", kDosFileNotFound, "No such file or directory"},
      {Op::kDelete, "\\nodir\\x", kDosPathNotFound, "No such file or directory"},
      {Op::kDelete, "\\menu", kDosPathFileAccess, "Is a directory"},
  };
  const Dos dos = MakeDos();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("op ") + std::to_string(static_cast<int>(c.op)) + " " + c.dos_path);
    // Preset so that a failed read that clears or partly fills the caller's string shows up.
    std::string bytes = "kept";
    switch (c.op) {
      case Op::kRead:
        EXPECT_EQ(dos.ReadWhole(c.dos_path, bytes), c.error);
        EXPECT_EQ(bytes, "kept");
        break;
      case Op::kWrite:
        EXPECT_EQ(dos.WriteWhole(c.dos_path, "new"), c.error);
        break;
      case Op::kAppend:
        EXPECT_EQ(dos.Append(c.dos_path, "new"), c.error);
        break;
      case Op::kDelete:
        EXPECT_EQ(dos.Delete(c.dos_path), c.error);
        break;
    }
    // One number can have several reasons: kDosDeviceUnavailable is "Device unavailable" for
    // reading Q:\x but "No such device or address" for appending to the pipe. The reason thus
    // belongs to the operation just done, and has to be asked for before another one runs.
    EXPECT_EQ(HostReason(c.error), c.reason);
    EXPECT_EQ(FileProblem("/x/y", c.error), std::string("/x/y: ") + c.reason);
  }
  // The refused writes, appends and deletes neither made nor removed anything: Qelpass.dat in
  // Menu, and Menu, plain and pipe in the root.
  EXPECT_EQ(c_.CountEntries("Menu"), 1);
  EXPECT_EQ(c_.CountEntries(""), 3);
}

// Root writes into read-only directories and files, so as root the case
// runs in a child that has become the unprivileged user nobody. A
// read-only file in a directory open to writing stays too, as on DOS,
// though a rename could replace it.
TEST_F(DosFiles, PermissionDenied) {
  c_.Dir("locked");
  c_.File("locked/old", "old");
  c_.Dir("open");
  c_.File("open/readonly", "kept");
  // Without write permission on the directory, no entry in it can be made, renamed or removed,
  // whatever the mode of the file itself. The second directory turns this round: open to all, with
  // only the file in it read-only.
  ASSERT_EQ(chmod(c_.Path("locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(c_.Path("open").c_str(), 0777), 0);
  ASSERT_EQ(chmod(c_.Path("open/readonly").c_str(), 0444), 0);
  // The body may run in another process, where a failed expectation would not reach this one, so
  // it returns the number of the first step that went wrong, and 0 when all were refused as they
  // should be.
  const int outcome = testing_support::RunAsNobody(c_.root(), [&] {
    const Dos dos = MakeDos();
    if (dos.WriteWhole("\\locked\\old", "new") != kDosPermissionDenied) return 1;
    if (dos.Delete("\\locked\\old") != kDosPermissionDenied) return 2;
    if (dos.WriteWhole("\\open\\readonly", "new") != kDosPermissionDenied) return 3;
    return HostReason(kDosPermissionDenied) == "Permission denied" ? 0 : 4;
  });
  EXPECT_EQ(outcome, 0) << "1: the write, 2: the delete, 3: the read-only file's write was not refused, 4: the reason";
  EXPECT_EQ(c_.Read("locked/old"), "old");
  EXPECT_EQ(c_.Read("open/readonly"), "kept");
  // Writable again, or an ordinary user could not remove locked/old when the tree is cleared away.
  chmod(c_.Path("locked").c_str(), 0755);
}

TEST_F(DosFiles, WriteWholeReplacesTheFileFoundWithoutRegardToCase) {
  // A mode that a new file would not get under the common umask 022 (that gives 0644), so finding
  // 0640 afterwards means it was carried over from the old file.
  ASSERT_EQ(chmod(c_.Path("Menu/Qelpass.dat").c_str(), 0640), 0);
  const Dos dos = MakeDos();
  EXPECT_EQ(dos.WriteWhole("\\MENU\\QELPASS.DAT", "new\r\n"), kDosOk);
  EXPECT_EQ(c_.Read("Menu/Qelpass.dat"), "new\r\n");
  // A second entry here would be a QELPASS.DAT made beside the old file, or a temporary file not
  // cleared away.
  EXPECT_EQ(c_.CountEntries("Menu"), 1);
  struct stat st;
  ASSERT_EQ(stat(c_.Path("Menu/Qelpass.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(DosFiles, WriteWholeCreatesANewFileAsWritten) {
  // The umask belongs to the whole process, so it is fixed for the write and put back at once. A
  // new file's 0666 less 022 gives the 0644 checked below.
  const mode_t mask = umask(022);
  const Dos dos = MakeDos();
  EXPECT_EQ(dos.WriteWhole("\\menu\\COLOR.DAT", "1,2\r\n"), kDosOk);
  umask(mask);
  EXPECT_EQ(c_.Read("Menu/COLOR.DAT"), "1,2\r\n");
  struct stat st;
  ASSERT_EQ(stat(c_.Path("Menu/COLOR.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(DosFiles, WriteWholeOfPiecesWritesThemInOrder) {
  const Dos dos = MakeDos();
  // The pieces are joined with nothing between them; the empty one adds no bytes and does not end
  // the list.
  const std::string_view pieces[] = {"one\r\n", "", "two\r\n", "<*>\r\n"};
  EXPECT_EQ(dos.WriteWhole("\\menu\\QELPASS.DAT", pieces), kDosOk);
  EXPECT_EQ(c_.Read("Menu/Qelpass.dat"), "one\r\ntwo\r\n<*>\r\n");
  EXPECT_EQ(c_.CountEntries("Menu"), 1);
}

TEST_F(DosFiles, WriteWholeThroughALinkKeepsTheLink) {
  // The link's target is relative, so it is taken from the directory the link is in, the tree's
  // root.
  ASSERT_EQ(symlink("Menu/Qelpass.dat", c_.Path("link").c_str()), 0);
  const Dos dos = MakeDos();
  EXPECT_EQ(dos.WriteWhole("\\LINK", "via link"), kDosOk);
  EXPECT_EQ(c_.Read("Menu/Qelpass.dat"), "via link");
  struct stat st;
  // lstat looks at the link itself; stat would follow it and could not tell a kept link from a
  // file put in its place.
  ASSERT_EQ(lstat(c_.Path("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A rewrite replaces only the file read (ReadLines' identity): another
// program's version since, or one that could not be read, stays, and the
// rewrite goes beside it as NAME.NEW; a second rewrite after its own first
// one replaces the file again.
TEST_F(DosFiles, RewriteReplacesOnlyTheFileRead) {
  enum class Meanwhile { kNothing, kRewritten, kMade, kRemoved };
  const struct {
    const char* name;
    bool there_at_the_read;
    Meanwhile meanwhile;
    int error;
    const char* file_after;  // nullptr: none
  } cases[] = {
      {"nothing happened", true, Meanwhile::kNothing, kDosOk, "mine"},
      {"another program rewrote it", true, Meanwhile::kRewritten, kDosFileChanged, "theirs"},
      {"it was taken away", true, Meanwhile::kRemoved, kDosFileChanged, nullptr},
      {"none, and still none", false, Meanwhile::kNothing, kDosOk, "mine"},
      {"none, and another program made one", false, Meanwhile::kMade, kDosFileChanged, "theirs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree for each case, so that a QELMENU.SEL.NEW from one does not count in the next.
    const TempTree tree;
    if (c.there_at_the_read) tree.File("QELMENU.SEL", "read");
    const Dos dos(("C=" + tree.root()).c_str());
    std::string bytes;
    bool cut = false;
    FileIdentity read;
    // The result is not checked because in two cases there is no file to read; what matters is the
    // identity, whose present flag records that absence for the rewrite to compare with.
    dos.ReadLines("\\QELMENU.SEL", 10, 80, bytes, cut, &read);
    EXPECT_EQ(read.present, c.there_at_the_read);
    if (c.meanwhile == Meanwhile::kRewritten || c.meanwhile == Meanwhile::kMade) {
      // A new file in its place, as another program's save leaves it.
      tree.File("THEIRS", "theirs");
      ASSERT_EQ(rename(tree.Path("THEIRS").c_str(), tree.Path("QELMENU.SEL").c_str()), 0);
    }
    if (c.meanwhile == Meanwhile::kRemoved) {
      ASSERT_EQ(unlink(tree.Path("QELMENU.SEL").c_str()), 0);
    }

    // With the file taken away after the read, "mine" goes to QELMENU.SEL.NEW and QELMENU.SEL
    // stays missing: a removal counts as a change just as another program's version does.
    EXPECT_EQ(dos.Rewrite("\\QELMENU.SEL", "mine", read), c.error);
    EXPECT_EQ(tree.Has("QELMENU.SEL"), c.file_after != nullptr);
    if (c.file_after != nullptr) {
      EXPECT_EQ(tree.Read("QELMENU.SEL"), c.file_after);
    }
    EXPECT_EQ(tree.Has("QELMENU.SEL.NEW"), c.error == kDosFileChanged);
    if (c.error == kDosFileChanged) {
      EXPECT_EQ(tree.Read("QELMENU.SEL.NEW"), "mine");
    }
    if (c.error == kDosOk) {
      // The first rewrite already put a new file under the name, yet the same identity variable
      // must still be accepted, so a program's own save may not look like another program's
      // change.
      EXPECT_EQ(dos.Rewrite("\\QELMENU.SEL", "mine again", read), kDosOk);
      EXPECT_EQ(tree.Read("QELMENU.SEL"), "mine again");
    }
  }
}

// The file size limit makes the write stop half way, as a full disk would.
TEST_F(DosFiles, WriteWholeThatCannotCompleteKeepsTheOldFile) {
  const Dos dos = MakeDos();
  int error = kDosOk;
  {
    // Only 4 of the 27 bytes fit. The block ends the limit before the checks, since it holds for
    // the whole process and could also cut short what the test itself writes.
    const testing_support::FileSizeLimit limit(4);
    error = dos.WriteWhole("\\menu\\qelpass.dat", "much longer than four bytes");
  }

  EXPECT_EQ(error, kDosDiskFull);
  EXPECT_EQ(c_.Read("Menu/Qelpass.dat"), "old\r\n");
  // The half-written temporary file must be gone too, not just the old contents kept.
  EXPECT_EQ(c_.CountEntries("Menu"), 1);
}

TEST_F(DosFiles, AppendCreatesThenAdds) {
  const Dos dos = MakeDos();
  EXPECT_EQ(dos.Append("\\menu\\log.txt", "one\r\n"), kDosOk);
  // The other letter case must lead to the log.txt made by the first call, not to a second file.
  EXPECT_EQ(dos.Append("\\MENU\\LOG.TXT", "two\r\n"), kDosOk);
  EXPECT_EQ(c_.Read("Menu/log.txt"), "one\r\ntwo\r\n");
}

TEST_F(DosFiles, DeleteRemovesTheFileFoundWithoutRegardToCase) {
  const Dos dos = MakeDos();
  EXPECT_EQ(dos.Delete("\\MENU\\QELPASS.DAT"), kDosOk);
  EXPECT_FALSE(c_.Has("Menu/Qelpass.dat"));
  // Menu is still there, so the second delete misses only the file and gets "file not found", not
  // "path not found".
  EXPECT_EQ(dos.Delete("\\MENU\\QELPASS.DAT"), kDosFileNotFound);
}

// What a reader of a few short lines can use, and no more: lines cut to
// their limit, line ends as the file has them, the rest left out.
TEST_F(DosFiles, ReadLinesHoldsNoMoreThanTheLinesCanUse) {
  // The read below allows 3 lines of 4 characters. "abcdefgh" keeps "abcd" and its line end, and a
  // fourth line is dropped; both set cut. Three full lines with their last line end are exactly
  // the limit and do not. In the huge line the scan gives up before the line end, so neither that
  // nor "next" is kept.
  const struct {
    const char* name;
    std::string file;
    std::string kept;
    bool cut;
  } cases[] = {
      {"short lines", "ab\r\ncd\ne\r", "ab\r\ncd\ne\r", false},
      {"a long line", "abcdefgh\r\nxy", "abcd\r\nxy", true},
      {"more lines", "a\r\nb\r\nc\r\nd\r\n", "a\r\nb\r\nc\r\n", true},
      {"the last line end", "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n", false},
      {"a huge line", std::string(kLinesScanLimit * 2, '\0') + "\r\nnext", std::string(4, '\0'), true},
  };
  const Dos dos = MakeDos();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c_.File("Menu/lines.txt", c.file);
    std::string bytes;
    bool cut = false;
    ASSERT_EQ(dos.ReadLines("\\MENU\\LINES.TXT", 3, 4, bytes, cut), kDosOk);
    EXPECT_EQ(bytes, c.kept);
    EXPECT_EQ(cut, c.cut);
  }
}

// A save killed with -9 leaves its temporary file: the next start removes it
// when its process is gone, and nothing else.
TEST_F(DosFiles, StaleTemporariesOfEndedProcessesAreRemoved) {
  // Gives a process number that was real and is now free. The waitpid is needed because an ended
  // child that has not been waited for still holds its number and would look alive. _exit keeps
  // the child from running the test program's own exit work.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string dead = std::to_string(ended);
  const std::string mine = std::to_string(getpid());
  c_.File("Menu/.qel-" + dead + "-0.tmp", "half a file");
  c_.File("Menu/.qel-" + dead + "-12.tmp", "half a file");
  c_.File("Menu/.qel-" + mine + "-0.tmp", "a save under way");
  // Process 1 is there as long as the system runs, though an ordinary user may not signal it.
  c_.File("Menu/.qel-1-0.tmp", "a running process's");
  // These three differ from the pattern in one place each: something after .tmp, no counter after
  // the process number, no leading dot.
  c_.File("Menu/.qel-" + dead + "-0.tmp.old", "not ours");
  c_.File("Menu/.qel-" + dead + ".tmp", "not ours");
  c_.File("Menu/qel-" + dead + "-0.tmp", "not ours");
  c_.File(".qel-" + dead + "-0.tmp", "another directory");
  Dos dos = MakeDos();
  ASSERT_EQ(dos.ChangeDirectory("\\MENU"), kDosOk);
  dos.RemoveStaleTemporaries("");
  EXPECT_FALSE(c_.Has("Menu/.qel-" + dead + "-0.tmp"));
  EXPECT_FALSE(c_.Has("Menu/.qel-" + dead + "-12.tmp"));
  // Eight entries less the two removed: Qelpass.dat, the two files of live processes and the three
  // whose names do not fit.
  EXPECT_EQ(c_.CountEntries("Menu"), 6);
  EXPECT_TRUE(c_.Has(".qel-" + dead + "-0.tmp"));
}

}  // namespace
}  // namespace qel
