// One writer at a time: the lock and open mark beside a file, and a rewrite
// that replaces only the file it read.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"
#include "tests/support/lock_holder.h"
#include "tests/unit/platform/dos/temp_tree.h"

namespace qel {
namespace {

using testing_support::LockHolder;
using test::HostState;
using test::TempTree;

constexpr int kShortWaitMs = 50;

class FileLocks : public ::testing::Test {
 protected:
  void SetUp() override { c_.File("QELCLDR.SKD", "old\r\n"); }
  Dos MakeDos() const { return Dos(("C=" + c_.root()).c_str()); }
  std::string Schedule() const { return c_.Path("QELCLDR.SKD"); }

  HostState host_;  // a Dos makes its C: root the working directory
  TempTree c_;
};

TEST_F(FileLocks, AnotherProgramsLockIsWaitedForThenRefused) {
  const Dos dos = MakeDos();
  LockHolder other(Schedule(), LockHolder::Holds::kLock);
  FileLock lock;
  EXPECT_EQ(lock.Take(Schedule(), kShortWaitMs), kDosFileInUse);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "new\r\n"), kDosFileInUse);
  EXPECT_EQ(c_.Read("QELCLDR.SKD"), "old\r\n");
  other.LetGo();
  EXPECT_EQ(lock.Take(Schedule(), kShortWaitMs), kDosOk);
  EXPECT_TRUE(lock.held());
}

TEST_F(FileLocks, AWriteUnderTheProcesssOwnLockDoesNotWaitOnIt) {
  const Dos dos = MakeDos();
  FileLock outer;
  ASSERT_EQ(dos.Lock("\\qelcldr.skd", outer, kShortWaitMs), kDosOk);
  EXPECT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "new\r\n"), kDosOk);
  EXPECT_EQ(c_.Read("QELCLDR.SKD"), "new\r\n");
  EXPECT_TRUE(c_.Has(".QELCLDR.SKD.lock"));
  outer.Release();
  // The last holder out takes the lock file with it.
  EXPECT_FALSE(c_.Has(".QELCLDR.SKD.lock"));
  EXPECT_EQ(c_.CountEntries(""), 1);
}

TEST_F(FileLocks, OpenMarkTellsOfAnotherProgramWithTheFileOpen) {
  OpenMark mine;
  bool elsewhere = true;
  ASSERT_EQ(mine.Take(Schedule(), elsewhere), kDosOk);
  EXPECT_FALSE(elsewhere);
  mine.Release();
  {
    LockHolder other(Schedule(), LockHolder::Holds::kOpenMark);
    ASSERT_EQ(mine.Take(Schedule(), elsewhere), kDosOk);
    EXPECT_TRUE(elsewhere);
    // Open marks keep no writer out.
    FileLock lock;
    EXPECT_EQ(lock.Take(Schedule(), kShortWaitMs), kDosOk);
  }
  mine.Release();
  EXPECT_FALSE(c_.Has(".QELCLDR.SKD.lock"));
}

// A read waits for a writer's lock; where no lock file is there is no
// writer, and it makes none (a lock file made and removed at every read of
// a menu file was most of a sub-menu key's time).
TEST_F(FileLocks, AReadWaitsForAWriterAndMakesNoLockFileWhereNoneIs) {
  const Dos dos = MakeDos();
  FileLock lock;
  EXPECT_EQ(dos.LockToRead("\\qelcldr.skd", lock, kShortWaitMs), kDosOk);
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(c_.Has(".QELCLDR.SKD.lock"));
  {
    LockHolder other(Schedule(), LockHolder::Holds::kLock);
    EXPECT_EQ(dos.LockToRead("\\QELCLDR.SKD", lock, kShortWaitMs), kDosFileInUse);
    EXPECT_FALSE(lock.held());
  }
  {
    // The lock of a file read through a link is its target's, and the
    // directory is found by another name too.
    c_.Dir("sub");
    c_.File("sub/QELCLDR.SKD", "old\r\n");
    ASSERT_EQ(symlink("sub/QELCLDR.SKD", c_.Path("QELCLDR.LNK").c_str()), 0);
    ASSERT_EQ(symlink("sub", c_.Path("SUBLINK").c_str()), 0);
    LockHolder other(c_.Path("sub/QELCLDR.SKD"), LockHolder::Holds::kLock);
    EXPECT_EQ(dos.LockToRead("\\QELCLDR.LNK", lock, kShortWaitMs), kDosFileInUse);
    EXPECT_EQ(dos.LockToRead("\\SUBLINK\\QELCLDR.SKD", lock, kShortWaitMs), kDosFileInUse);
    EXPECT_FALSE(lock.held());
  }
  {
    // Another program's open mark keeps the lock file: the read takes the
    // lock in it, and leaves the file to the mark.
    LockHolder other(Schedule(), LockHolder::Holds::kOpenMark);
    EXPECT_EQ(dos.LockToRead("\\QELCLDR.SKD", lock, kShortWaitMs), kDosOk);
    EXPECT_TRUE(lock.held());
    lock.Release();
    EXPECT_TRUE(c_.Has(".QELCLDR.SKD.lock"));
  }
  // Under this process's own lock the read takes it too, without waiting.
  FileLock outer;
  ASSERT_EQ(outer.Take(Schedule(), kShortWaitMs), kDosOk);
  EXPECT_EQ(dos.LockToRead("\\QELCLDR.SKD", lock, 0), kDosOk);
  EXPECT_TRUE(lock.held());
  lock.Release();
  outer.Release();
  EXPECT_FALSE(c_.Has(".QELCLDR.SKD.lock"));
}

TEST_F(FileLocks, ALockFileLeftByAKilledHolderIsNoLock) {
  c_.File(".QELCLDR.SKD.lock", "");
  FileLock lock;
  EXPECT_EQ(lock.Take(Schedule(), 0), kDosOk);
  lock.Release();
  EXPECT_FALSE(c_.Has(".QELCLDR.SKD.lock"));
}

TEST_F(FileLocks, ARewriteReplacesOnlyTheFileItRead) {
  const Dos dos = MakeDos();
  std::string bytes;
  FileIdentity read;
  ASSERT_EQ(dos.ReadWhole("\\QELCLDR.SKD", bytes, &read), kDosOk);
  EXPECT_TRUE(read.present);

  FileIdentity written;
  ASSERT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "mine\r\n", FileKeeping::kDurable, &read, &written), kDosOk);
  FileIdentity now;
  ASSERT_EQ(dos.Identify("\\QELCLDR.SKD", now), kDosOk);
  EXPECT_EQ(now, written);
  EXPECT_FALSE(now == read);

  // Another program's write since: the identity no longer matches.
  ASSERT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "theirs\r\n"), kDosOk);
  EXPECT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "mine again\r\n", FileKeeping::kDurable, &written), kDosFileChanged);
  EXPECT_EQ(c_.Read("QELCLDR.SKD"), "theirs\r\n");

  // A file read as missing may be made only while it is still missing.
  const FileIdentity missing;
  EXPECT_EQ(dos.WriteWhole("\\NEW.SKD", "a\r\n", FileKeeping::kDurable, &missing), kDosOk);
  EXPECT_EQ(dos.WriteWhole("\\NEW.SKD", "b\r\n", FileKeeping::kDurable, &missing), kDosFileChanged);
  EXPECT_EQ(c_.Read("NEW.SKD"), "a\r\n");
  ASSERT_EQ(dos.Identify("\\GONE.SKD", now), kDosOk);
  EXPECT_FALSE(now.present);
}

TEST_F(FileLocks, LinksAreWrittenThroughOrRefused) {
  struct Case {
    const char* name;
    const char* link_to;  // the link QELCLDR.LNK's target
    int error;
    const char* target_after;  // the target's bytes after the write; nullptr: none there
  };
  const Case cases[] = {
      {"a link to the schedule", "QELCLDR.SKD", kDosOk, "new\r\n"},
      {"a link into a directory", "sub/QELCLDR.SKD", kDosOk, "new\r\n"},
      {"a link to no file", "MISSING.SKD", kDosPathNotFound, nullptr},
      {"a link to itself", "QELCLDR.LNK", kDosPathNotFound, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.Dir("sub");
    tree.File("QELCLDR.SKD", "old\r\n");
    tree.File("sub/QELCLDR.SKD", "old\r\n");
    ASSERT_EQ(symlink(c.link_to, tree.Path("QELCLDR.LNK").c_str()), 0);
    const Dos dos(("C=" + tree.root()).c_str());
    EXPECT_EQ(dos.WriteWhole("\\QELCLDR.LNK", "new\r\n"), c.error);
    struct stat st;
    ASSERT_EQ(lstat(tree.Path("QELCLDR.LNK").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    if (c.target_after != nullptr) {
      EXPECT_EQ(tree.Read(c.link_to), c.target_after);
    } else {
      EXPECT_FALSE(tree.Has("MISSING.SKD"));
    }
    // Nothing left beside the target: no temporary file, no lock file.
    EXPECT_EQ(tree.CountEntries("sub"), 1);
    EXPECT_EQ(tree.CountEntries(""), 3);
  }
}

// Root saving another user's file gives the new file that user and group;
// anyone else keeps the mode, and the owner stays its own.
TEST_F(FileLocks, TheNewFileKeepsTheOldOnesOwnerAndMode) {
  uid_t owner = geteuid();
  gid_t group = getegid();
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    owner = nobody != nullptr ? nobody->pw_uid : 65534;
    group = nobody != nullptr ? nobody->pw_gid : 65534;
    ASSERT_EQ(chown(Schedule().c_str(), owner, group), 0);
  }
  ASSERT_EQ(chmod(Schedule().c_str(), 0604), 0);
  const Dos dos = MakeDos();
  ASSERT_EQ(dos.WriteWhole("\\QELCLDR.SKD", "new\r\n"), kDosOk);
  struct stat st;
  ASSERT_EQ(stat(Schedule().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

}  // namespace
}  // namespace qel
