// Drives, current directories and the resolution of DOS paths on the host.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/unit/platform/dos/temp_tree.h"

namespace qel {
namespace {

using test::HostCwd;
using test::HostState;
using test::TempTree;

// "$C" and "$D" in a setting or a path stand for the two temporary roots.
std::string Expand(std::string text, const TempTree& c, const TempTree& d) {
  // Replaces the first mark found until none is left, so it ends only if the root's own path does
  // not contain the mark.
  for (size_t at; (at = text.find("$C")) != std::string::npos;) text.replace(at, 2, c.root());
  for (size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, d.root());
  return text;
}

// Two roots and no ready-made Dos: the tests here are about the constructor, so each row builds
// its own from a setting.
class DrivesSetting : public ::testing::Test {
 protected:
  HostState host_;
  TempTree c_;
  TempTree d_;
};

TEST_F(DrivesSetting, MapsLettersToHostDirectories) {
  c_.Dir("x");
  ASSERT_EQ(symlink(d_.root().c_str(), c_.Path("link").c_str()), 0);
  struct Case {
    const char* setting;  // nullptr: unset
    std::vector<std::pair<char, std::string>> roots;  // every other drive unmapped
    bool problem;
  };
  // Rules the rows pin down: with no usable entry, C: is the host's root; as soon as one entry is
  // usable, C: is mapped only if named, so "D=$D" leaves it out. A later entry for the same letter
  // wins. A bad entry is reported and skipped while the good ones stay. A missing directory is
  // mapped as well as reported, and roots are stored with links, dots and extra slashes resolved.
  const Case cases[] = {
      {nullptr, {{'C', "/"}}, false},
      {"", {{'C', "/"}}, false},
      {";;;", {{'C', "/"}}, false},
      {"C=$C", {{'C', "$C"}}, false},
      {" c = $C ; d=$D ;", {{'C', "$C"}, {'D', "$D"}}, false},
      {"D=$D", {{'D', "$D"}}, false},
      {"C=$C;C=$D", {{'C', "$D"}}, false},
      {"C=$C/./x/..//", {{'C', "$C"}}, false},
      {"C=$C/missing/", {{'C', "$C/missing"}}, true},
      {"C=$C/link", {{'C', "$D"}}, false},
      {"C=$C;D:/mnt", {{'C', "$C"}}, true},
      {"C=relative", {{'C', "/"}}, true},
      {"CD=$C", {{'C', "/"}}, true},
      {"=$C", {{'C', "/"}}, true},
      {"C=", {{'C', "/"}}, true},
      {"1=$C;Z=$D", {{'Z', "$D"}}, true},
  };
  for (const Case& c : cases) {
    const std::string setting = c.setting ? Expand(c.setting, c_, d_) : "(unset)";
    SCOPED_TRACE(setting);
    // Unset is passed as a null pointer, not as an empty string, so that both are tried.
    const Dos dos(c.setting ? setting.c_str() : nullptr);
    // Goes through the whole alphabet, so a letter mapped by mistake is caught as well as one left
    // out; an unmapped drive has an empty root.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string expected;
      for (const auto& [drive, root] : c.roots) {
        if (drive == letter) expected = Expand(root, c_, d_);
      }
      EXPECT_EQ(dos.DriveRoot(letter), expected) << "drive " << letter;
      EXPECT_EQ(dos.DriveRoot(static_cast<char>(letter - 'A' + 'a')), expected);
    }
    EXPECT_EQ(!dos.setting_problem().empty(), c.problem) << dos.setting_problem();
  }
}

TEST_F(DrivesSetting, StartsInTheHostWorkingDirectory) {
  c_.Dir("util/Menu");
  d_.Dir("sub");
  struct Case {
    const char* setting;
    const char* host_cwd;
    const char* directory;  // CurrentDirectory() afterwards
    const char* host_after;
  };
  const Case cases[] = {
      {"C=$C;D=$D", "$C/util/Menu", "C:\\util\\Menu", "$C/util/Menu"},
      {"C=$C;D=$D", "$D/sub", "D:\\sub", "$D/sub"},
      {"C=$C;U=$C/util", "$C/util/Menu", "U:\\Menu", "$C/util/Menu"},
      {"D=$C;C=$C", "$C/util", "C:\\util", "$C/util"},
      {"F=$C;E=$C", "$C/util", "E:\\util", "$C/util"},
      {"C=$C", "/", "C:\\", "$C"},
      {"D=$D", "/", "D:\\", "$D"},
      {"C=$C/missing;D=$D", "/", "C:\\", "/"},
  };
  for (const Case& c : cases) {
    const std::string setting = Expand(c.setting, c_, d_);
    SCOPED_TRACE(setting + " in " + c.host_cwd);
    // Has to come before the constructor, which reads the working directory and may move it, so
    // each row sets it anew.
    ASSERT_EQ(chdir(Expand(c.host_cwd, c_, d_).c_str()), 0);
    const Dos dos(setting.c_str());
    EXPECT_EQ(dos.CurrentDirectory(), c.directory);
    EXPECT_EQ(dos.CurrentDrive(), c.directory[0]);
    EXPECT_EQ(HostCwd(), Expand(c.host_after, c_, d_));
  }
}

// C: at \util and D: at \sub, C: current.
class DosPaths : public ::testing::Test {
 protected:
  // The pairs that differ only in letter case (DOCS and Docs, README.TXT and readme.txt, the file
  // notes and the directory Notes) need a host file system that tells case apart.
  DosPaths() {
    c_.Dir("util/Menu");
    c_.File("util/Menu/Qelmenu.sel", "");
    c_.Dir("DOCS");
    c_.Dir("Docs");
    c_.File("README.TXT", "");
    c_.File("readme.txt", "");
    c_.File("file.txt", "");
    c_.File("notes", "");
    c_.Dir("Notes");
    d_.Dir("sub/inner");
  }
  Dos MakeDos() const {
    // E: is mapped to a directory that does not exist, for the "disk not ready" rows; Q: is left
    // unmapped for "device unavailable".
    const std::string setting = Expand("C=$C;D=$D;E=$C/missing", c_, d_);
    Dos dos(setting.c_str());
    EXPECT_EQ(dos.ChangeDirectory("C:\\util"), kDosOk);
    // Naming another drive sets that drive's directory without making it current, so C: stays
    // current. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(dos.ChangeDirectory("D:\\sub"), kDosOk);
    return dos;
  }

  HostState host_;
  TempTree c_;
  TempTree d_;
};

TEST_F(DosPaths, ResolvesComponentByComponentWithoutRegardToCase) {
  struct Case {
    std::string dos_path;
    int error;
    std::string host;  // with $C and $D
  };
  const Case cases[] = {
      {"C:\\UTIL\\MENU", kDosOk, "$C/util/Menu"},
      {"c:/util/menu/qelmenu.SEL", kDosOk, "$C/util/Menu/Qelmenu.sel"},
      {"\\util\\menu\\New.Dat", kDosOk, "$C/util/Menu/New.Dat"},
      {"menu", kDosOk, "$C/util/Menu"},
      {"C:menu\\qelmenu.sel", kDosOk, "$C/util/Menu/Qelmenu.sel"},
      {"..\\file.txt", kDosOk, "$C/file.txt"},
      {"\\..\\..\\file.txt", kDosOk, "$C/file.txt"},
      {"\\util\\..\\..\\util\\.\\menu\\\\", kDosOk, "$C/util/Menu"},
      {"\\", kDosOk, "$C"},
      {"C:", kDosOk, "$C/util"},
      {".", kDosOk, "$C/util"},
      {"  \\file.txt\t", kDosOk, "$C/file.txt"},
      // Exact names first, else the first in byte order.
      {"\\Docs", kDosOk, "$C/Docs"},
      {"\\docs", kDosOk, "$C/DOCS"},
      {"\\readme.txt", kDosOk, "$C/readme.txt"},
      {"\\Readme.Txt", kDosOk, "$C/README.TXT"},
      // A directory on the way is found even when a file has the exact name.
      {"\\notes\\x", kDosOk, "$C/Notes/x"},
      {"\\notes", kDosOk, "$C/notes"},
      {"D:inner", kDosOk, "$D/sub/inner"},
      {"d:\\SUB\\INNER\\..", kDosOk, "$D/sub"},
      {"D:", kDosOk, "$D/sub"},
      {"\\nodir\\x.dat", kDosPathNotFound, ""},
      {"\\file.txt\\x", kDosPathNotFound, ""},
      {"Q:\\x", kDosDeviceUnavailable, ""},
      {"E:\\x", kDosDiskNotReady, ""},
      {"1:\\x", kDosBadFileNameForm, ""},
      {"", kDosBadFileNameForm, ""},
      {"   ", kDosBadFileNameForm, ""},
      {std::string("a\0b", 3), kDosBadFileNameForm, ""},
      {std::string(300, 'a'), kDosBadFileNameForm, ""},
  };
  const Dos dos = MakeDos();
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.dos_path + "\"");
    // A failed Resolve must leave the caller's string alone; this text shows whether it did.
    std::string host = "(untouched)";
    EXPECT_EQ(dos.Resolve(c.dos_path, host), c.error);
    EXPECT_EQ(host, c.error == kDosOk ? Expand(c.host, c_, d_) : "(untouched)");
  }
}

// A name looked for in another letter case is found by a look right after
// it was made, however the directory's times were set: the names a look
// read are taken again only while those times say no change came since.
TEST_F(DosPaths, ANameMadeAfterALookIsFoundByTheNextOne) {
  // One Dos serves all the steps, since the names it keeps from one look to the next are what is
  // tested.
  const Dos dos = MakeDos();
  const std::string menu = c_.Path("util/Menu");
  // The directory last changed long ago, as the times of a menu directory
  // that sits unchanged while keys are typed.
  const auto set_times_back = [&] {
    // A fixed moment, so that each reset gives the directory exactly the same modification time.
    // The host still sets its change time to now, and that cannot be set back this way: in the
    // last step it is the only time that tells of the new name.
    const struct timespec long_ago[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, menu.c_str(), long_ago, 0), 0);
  };
  struct Step {
    const char* made;  // host name made before the look, or nullptr
    bool times_set_back;
    const char* found;  // what \util\Menu\qelcldr.skd resolves to
  };
  // The order counts, as files made in one step stay for the next. At the last one QelCldr.Skd and
  // QELCLDR.skd are both there and neither is the exact name, so byte order decides: 'E' (0x45)
  // comes before 'e' (0x65).
  const Step steps[] = {
      {nullptr, true, "qelcldr.skd"},  // none: the name as written
      {nullptr, true, "qelcldr.skd"},
      {"QelCldr.Skd", false, "QelCldr.Skd"},  // made just now
      {nullptr, true, "QelCldr.Skd"},
      {"QELCLDR.skd", true, "QELCLDR.skd"},  // made, the times set back to the kept ones
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.made != nullptr ? step.made : "nothing made");
    if (step.made != nullptr) c_.File(std::string("util/Menu/") + step.made, "");
    // After the file is made and before the look; the other way round, making the file would give
    // the directory a new modification time again.
    if (step.times_set_back) set_times_back();
    std::string host;
    EXPECT_EQ(dos.Resolve("\\util\\Menu\\qelcldr.skd", host), kDosOk);
    EXPECT_EQ(host, menu + "/" + step.found);
  }
}

TEST_F(DosPaths, ChangeDirectoryMovesTheHostOnlyOnTheCurrentDrive) {
  Dos dos = MakeDos();
  EXPECT_EQ(dos.ChangeDirectory("menu"), kDosOk);
  EXPECT_EQ(dos.CurrentDirectory(), "C:\\util\\Menu");
  EXPECT_EQ(HostCwd(), c_.Path("util/Menu"));

  // Each drive has its own directory, but the host has one working directory, which follows the
  // current drive only. D: therefore moves to \sub\inner here while the host stays in C:'s
  // directory.
  EXPECT_EQ(dos.ChangeDirectory("d:inner"), kDosOk);
  EXPECT_EQ(dos.CurrentDirectory('d'), "D:\\sub\\inner");
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  EXPECT_EQ(HostCwd(), c_.Path("util/Menu"));

  // Now the host goes to the directory D: was given above, not to D:'s root.
  EXPECT_EQ(dos.SetCurrentDrive('d'), kDosOk);
  EXPECT_EQ(dos.CurrentDirectory(), "D:\\sub\\inner");
  EXPECT_EQ(HostCwd(), d_.Path("sub/inner"));

  EXPECT_EQ(dos.SetCurrentDrive('C'), kDosOk);
  EXPECT_EQ(HostCwd(), c_.Path("util/Menu"));
}

TEST_F(DosPaths, ChangeDirectoryRefusesWhatIsNoDirectory) {
  struct Case {
    const char* dos_path;
    int error;
  };
  // For a change of directory even a missing last name is "path not found", unlike a read or
  // delete of a missing file, and so is a name that belongs to a file.
  const Case cases[] = {
      {"\\file.txt", kDosPathNotFound},
      {"\\nothere", kDosPathNotFound},
      {"\\nothere\\deeper", kDosPathNotFound},
      {"Q:\\", kDosDeviceUnavailable},
      {"E:\\", kDosDiskNotReady},
  };
  // Shared by the rows: a refused change that moved anything would show in its own checks, which
  // compare both the DOS directory and the host's.
  Dos dos = MakeDos();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_path);
    EXPECT_EQ(dos.ChangeDirectory(c.dos_path), c.error);
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\util");
    EXPECT_EQ(HostCwd(), c_.Path("util"));
  }
}

TEST_F(DosPaths, SetCurrentDrive) {
  Dos dos = MakeDos();
  // A character that is no letter is treated like an unmapped drive; a mapped drive with a missing
  // directory has its own error. None of the three may move the current drive or the host.
  EXPECT_EQ(dos.SetCurrentDrive('Q'), kDosDeviceUnavailable);
  EXPECT_EQ(dos.SetCurrentDrive('?'), kDosDeviceUnavailable);
  EXPECT_EQ(dos.SetCurrentDrive('e'), kDosDiskNotReady);
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  EXPECT_EQ(HostCwd(), c_.Path("util"));
  EXPECT_EQ(dos.CurrentDirectory('Q'), "");

  // A drive whose directory went away is back at its root.
  std::filesystem::remove_all(d_.Path("sub"));
  EXPECT_EQ(dos.SetCurrentDrive('D'), kDosOk);
  EXPECT_EQ(dos.CurrentDirectory(), "D:\\");
  EXPECT_EQ(HostCwd(), d_.root());
}

TEST_F(DosPaths, DosPathOfHostPaths) {
  // On the host a backslash is an ordinary character in a name, but in a DOS path it would split
  // the name in two, so this directory has no DOS path.
  c_.Dir("odd\\name");
  ASSERT_EQ(symlink(c_.Path("util").c_str(), d_.Path("to_util").c_str()), 0);
  struct Case {
    const char* setting;
    const char* host_path;
    std::optional<std::string> dos_path;
  };
  // The path need not exist to be translated. Links are followed first, so $D/to_util/Menu comes
  // out on C:. The deepest root wins, but only at a whole name: $C/utility is not inside U:'s
  // $C/util, although the text begins the same.
  const Case cases[] = {
      {"C=$C;D=$D", "$C", "C:\\"},
      {"C=$C;D=$D", "$C/util/Menu", "C:\\util\\Menu"},
      {"C=$C;D=$D", "$C/util/Menu/not-there", "C:\\util\\Menu\\not-there"},
      {"C=$C;D=$D", "$D/sub/../sub/inner", "D:\\sub\\inner"},
      {"C=$C;D=$D", "$D/to_util/Menu", "C:\\util\\Menu"},
      {"C=$C;D=$D", "/", std::nullopt},
      {"C=$C;D=$D", "$C/odd\\name", std::nullopt},
      {"C=$C;U=$C/util", "$C/util/Menu", "U:\\Menu"},
      {"C=$C;U=$C/util", "$C/utility", "C:\\utility"},
      {"C=/", "$C/util", "C:$C/util"},
  };
  for (const Case& c : cases) {
    const std::string setting = Expand(c.setting, c_, d_);
    SCOPED_TRACE(setting + " " + c.host_path);
    const Dos dos(setting.c_str());
    std::optional<std::string> expected = c.dos_path;
    if (expected) {
      *expected = Expand(*expected, c_, d_);
      for (char& ch : *expected) ch = ch == '/' ? '\\' : ch;
    }
    EXPECT_EQ(dos.DosPathOf(Expand(c.host_path, c_, d_)), expected);
  }
}

TEST_F(DosPaths, AdoptHostDirectory) {
  Dos dos = MakeDos();
  // Unlike ChangeDirectory with a drive letter, this also makes the drive found for the host path
  // current; C: keeps its own directory.
  EXPECT_EQ(dos.AdoptHostDirectory(d_.Path("sub/inner")), kDosOk);
  EXPECT_EQ(dos.CurrentDrive(), 'D');
  EXPECT_EQ(dos.CurrentDirectory(), "D:\\sub\\inner");
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\util");
  EXPECT_EQ(HostCwd(), d_.Path("sub/inner"));

  // A directory outside the mapped roots, a file and a missing name give the same error, and leave
  // drive, directory and host as the adoption above set them.
  for (const std::string& refused : {std::string("/"), c_.Path("file.txt"), c_.Path("nothere")}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(dos.AdoptHostDirectory(refused), kDosPathNotFound);
    EXPECT_EQ(dos.CurrentDirectory(), "D:\\sub\\inner");
    EXPECT_EQ(HostCwd(), d_.Path("sub/inner"));
  }
}

}  // namespace
}  // namespace qel
