// The open calendar's sync round: QEL_SYNC_COMMAND, the sync, the command
// again, stopped at the first that fails, and the line row 25 shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/calendar_sync.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

struct Step {
  int status;
  const char* output;
};

// What the fake programs answer, in the order they are run, and what ran.
std::vector<Step> answers;
std::vector<std::string> ran;

// The words are joined with one blank, so "vdirsyncer  sync" is recorded as "vdirsyncer sync" once
// it has been split into two words. Answers are taken from the front, and when none is left a run
// counts as status 0 with no output. A case with empty steps is therefore a round in which
// everything succeeds.
int Answer(const std::vector<std::string>& argv, std::string& output) {
  std::string line;
  for (const std::string& word : argv) line += (line.empty() ? "" : " ") + word;
  ran.push_back(line);
  const Step step = answers.empty() ? Step{0, ""} : answers.front();
  if (!answers.empty()) answers.erase(answers.begin());
  output = step.output;
  return step.status;
}

struct Case {
  const char* name;
  const char* command;
  std::vector<Step> steps;
  std::vector<std::string> ran;
  std::string said;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name, not as
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The expected text quotes the last line of a failed command's output, or its exit status when
// there was no output. In the last case the two UTF-8 bytes of the accented letter become the one
// code page 437 byte 82h.
const Case kCases[] = {
    {"command, sync, command", "vdirsyncer sync", {},
     {"vdirsyncer sync", "--sync /v", "vdirsyncer sync"}, ""},
    {"no command: the sync alone", "", {}, {"--sync /v"}, ""},
    {"the command fails: its last line, nothing synced", "vdirsyncer  sync", {{1, "Syncing\nerror: no network\n"}},
     {"vdirsyncer sync"}, "< Not synced!  error: no network >"},
    {"the command fails without a word", "false", {{1, ""}}, {"false"}, "< Not synced!  false ended with 1 >"},
    {"the sync fails: its reason, the command not run again", "pull", {{0, ""}, {1, "qelcldr: /v: No such file or directory\n"}},
     {"pull", "--sync /v"}, "< Not synced!  /v: No such file or directory >"},
    {"both changed: said", "", {{0, "qelcldr: synced with /v: ...\nqelcldr: 2 changed on both sides since the last sync: both versions kept\n"}},
     {"--sync /v"}, "< 2 changed on both sides: both versions kept >"},
    {"the command fails after the sync", "push", {{0, ""}, {0, ""}, {255, "caf\xc3\xa9 down\n"}},
     {"push", "--sync /v", "push"}, "< Not synced!  caf\x82 down >"},
};

class SyncRounds : public testing::TestWithParam<Case> {};

TEST_P(SyncRounds, WhatRanAndWhatIsSaid) {
  const Case& c = GetParam();
  // Both globals outlive a case, so leftovers of the previous one have to go before the round
  // starts.
  answers = c.steps;
  ran.clear();
  const std::optional<SyncSetting> setting = SyncSettingOf("/v", c.command);
  ASSERT_TRUE(setting);
  // Answer stands in for both runners, so `ran` holds commands and syncs in one sequence and their
  // order is checked too.
  EXPECT_EQ(SyncRound(*setting, Answer, Answer), c.said);
  EXPECT_EQ(ran, c.ran);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncRounds, testing::ValuesIn(kCases), testing_support::CaseName());

TEST(SyncSetting, FolderAndCommand) {
  EXPECT_FALSE(SyncSettingOf(nullptr, "vdirsyncer sync"));
  EXPECT_FALSE(SyncSettingOf("", "vdirsyncer sync"));
  // The tilde below needs a known home folder to expand to.
  setenv("HOME", "/home/me", 1);
  const std::optional<SyncSetting> setting = SyncSettingOf("~/.calendars/personal", "  vdirsyncer\tsync  cal ");
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->dir, "/home/me/.calendars/personal");
  EXPECT_EQ(setting->command, (std::vector<std::string>{"vdirsyncer", "sync", "cal"}));
  // A null command still gives a setting, with no words in it, while a null folder above gives
  // none.
  EXPECT_TRUE(SyncSettingOf("/v", nullptr)->command.empty());
}

}  // namespace
}  // namespace qel
