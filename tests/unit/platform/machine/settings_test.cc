// The settings file: which lines set what, which are told as unusable with
// their numbers, where the file is, and the environment over the file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/settings.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

// A line as "NUMBER NAME=VALUE", with " unusable" after it when it has a problem.
std::vector<std::string> Read(std::string_view text) {
  std::vector<std::string> read;
  for (const SettingLine& line : ReadSettingLines(text)) {
    read.push_back(std::to_string(line.number) + " " + line.name + "=" + line.value +
                   (line.problem.empty() ? "" : " unusable"));
  }
  return read;
}

struct LineCase {
  std::string_view text;
  std::vector<std::string> lines;
};

TEST(SettingsFile, LinesAndTheirProblems) {
  const LineCase cases[] = {
      {"QEL_SOUND=off\n", {"1 QEL_SOUND=off"}},
      // DOS line ends, blanks around name and value, quotes, comments.
      {"# alerts\r\n\r\n  QEL_ALERT_MINUTES = 5 \r\nQEL_NOTIFY=\"notify-send\"\r\n",
       {"3 QEL_ALERT_MINUTES=5", "4 QEL_NOTIFY=notify-send"}},
      {"COMSPEC='/bin/bash'\nQEL_DRIVES=C=/;D=/mnt", {"1 COMSPEC=/bin/bash", "2 QEL_DRIVES=C=/;D=/mnt"}},
      // An empty value is set, as an empty variable is.
      {"QEL_CLOCK=", {"1 QEL_CLOCK="}},
      // What cannot be used, with its line number.
      {"QEL_SOUND off\n", {"1 = unusable"}},
      {"\n\nQEL_CLOK=2026-12-21T10:00:00\n", {"3 QEL_CLOK=2026-12-21T10:00:00 unusable"}},
      {"PATH=/tmp\n", {"1 PATH=/tmp unusable"}},
      {"qel_sound=off\n", {"1 qel_sound=off unusable"}},
      {std::string_view("QEL_NOTIFY=a\0b\n", 15), {std::string("1 QEL_NOTIFY=a\0b unusable", 25)}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(Read(c.text), c.lines) << c.text;
}

TEST(SettingsFile, WhereItIs) {
  EXPECT_EQ(SettingsFilePath("/x/config", "/home/u"), "/x/config/qel/settings");
  EXPECT_EQ(SettingsFilePath(nullptr, "/home/u"), "/home/u/.config/qel/settings");
  EXPECT_EQ(SettingsFilePath("relative", "/home/u"), "/home/u/.config/qel/settings");
  EXPECT_EQ(SettingsFilePath("", "/home/u"), "/home/u/.config/qel/settings");
  EXPECT_EQ(SettingsFilePath(nullptr, nullptr), "");
}

// The only test that loads: the file is read once a process.
TEST(SettingsFile, TheEnvironmentOverridesTheFile) {
  testing_support::TempDir config;
  std::filesystem::create_directories(config.path() / "qel");
  testing_support::WriteHostFile(config.path() / "qel" / "settings",
                                 "QEL_SOUND=off\nQEL_VIDEO=MONO\nQEL_VIDEO=CGA\nbad line\n");
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  setenv("QEL_SOUND", "bell", 1);
  unsetenv("QEL_VIDEO");
  unsetenv("QEL_COM2");
  testing::internal::CaptureStderr();
  LoadSettings("qeltest");
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string file = (config.path() / "qel" / "settings").string();
  EXPECT_EQ(told, "qeltest: " + file + ":4: not a line of the form NAME=VALUE; the line is left out\n");
  EXPECT_STREQ(Setting("QEL_SOUND"), "bell");
  EXPECT_EQ(SettingOrigin("QEL_SOUND"), "");
  EXPECT_STREQ(Setting("QEL_VIDEO"), "CGA") << "the last line that sets it";
  EXPECT_EQ(SettingOrigin("QEL_VIDEO"), file + ":3");
  EXPECT_EQ(Setting("QEL_COM2"), nullptr);
  testing::internal::CaptureStderr();
  TellSettingProblem("qeltest", "QEL_VIDEO: no such adapter");
  TellSettingProblem("qeltest", "QEL_SOUND: no such sink");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qeltest: " + file + ":3: QEL_VIDEO: no such adapter\nqeltest: QEL_SOUND: no such sink\n");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("QEL_SOUND");
}

}  // namespace
}  // namespace qel
