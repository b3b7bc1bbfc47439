/*
 * Runs a sync round around the calendar's loading and saving. SyncRound does the work with the two
 * runners it is given: command, helper, command again, and a message comes back as a string that
 * is empty when there is nothing to say. SyncBeforeLoad returns that message for the caller to
 * show later, while SyncAfterSave shows it itself and loads the store again when the file's bytes
 * changed. The setting is looked up at each use, so nothing about it is kept between calls.
 */
#include "calendar/calendar_sync.h"

#include <cstdlib>

#include "calendar/ics_helper.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_save.h"
#include "platform/terminal/cp437.h"
#include "platform/machine/settings.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"

namespace qel {

namespace {

constexpr int16_t kWaitRow = 23;
constexpr int16_t kSyncRow = 25;
constexpr int16_t kScreenWidth = 80;
constexpr double kMessageAlarm = 2.0;
// "< Not synced!  ... >" fits the row.
constexpr size_t kReasonWidth = 60;
constexpr std::string_view kOwnPrefix = "qelcldr: ";
constexpr std::string_view kBothKept = "changed on both sides";

// Blanks and tabs in a row count as one break, and quotes mean nothing: `a  "b c"` gives the three
// words `a`, `"b` and `c"`.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Trailing line ends and blanks go first, or the last line would be the empty one after the final
// line feed. The program's own prefix is dropped, as the row has no space to spare.
std::string LastLine(std::string_view output) {
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' ')) {
    output.remove_suffix(1);
  }
  const size_t end = output.rfind('\n');
  std::string_view line = end == std::string_view::npos ? output : output.substr(end + 1);
  if (line.starts_with(kOwnPrefix)) line.remove_prefix(kOwnPrefix.size());
  return std::string(line);
}

std::string Framed(std::string_view reason) {
  std::string text = TextFromUtf8(reason);
  // Cut after the conversion to CP437, where a character is one byte; cutting the UTF-8 could
  // split one. The frame adds 17 columns, so the longest message takes 77 of 80.
  if (text.size() > kReasonWidth) text.resize(kReasonWidth);
  return "< Not synced!  " + text + " >";
}

// The command's run: "" when it ended well.
std::string RunCommand(const std::vector<std::string>& command, ProgramRunner run_program) {
  std::string output;
  const int status = run_program(command, output);
  if (status == 0) return {};
  const std::string said = LastLine(output);
  if (!said.empty()) return Framed(said);
  // A program that failed in silence is named with its status; `command` must therefore not be
  // empty, which SyncRound checks before each call.
  return Framed(command.front() + " ended with " + std::to_string(status));
}

void Flash(CalendarRun& run, std::string_view message) {
  FlashMessage(run.pc, run.screen, run.timing,
               {.message = message, .row = kSyncRow, .width = kScreenWidth, .alarm = kMessageAlarm});
}

// Shows what was drawn before the program waits for the sync.
void Show(CalendarRun& run) { run.pc.console.Present(run.pc.video, run.pc.mouse); }

std::optional<SyncSetting> SettingInForce() { return SyncSettingOf(Setting("QEL_SYNC_DIR"), Setting("QEL_SYNC_COMMAND")); }

std::string RoundOfSetting() {
  const std::optional<SyncSetting> setting = SettingInForce();
  if (!setting) return {};
  return SyncRound(*setting, RunIcsHelper, RunCapturing);
}

}  // namespace

std::optional<SyncSetting> SyncSettingOf(const char* dir, const char* command) {
  if (dir == nullptr || *dir == '\0') return std::nullopt;
  SyncSetting setting{dir, command != nullptr ? Words(command) : std::vector<std::string>()};
  // "~/" as a shell would have it: the settings file is no shell.
  if (setting.dir.starts_with("~/")) {
    // Only the "~" is replaced and the slash stays: with HOME as /home/u, "~/cal" becomes
    // "/home/u/cal". Without HOME the folder stays as written.
    if (const char* home = std::getenv("HOME")) setting.dir.replace(0, 1, home);
  }
  return setting;
}

std::string SyncRound(const SyncSetting& setting, ProgramRunner run_helper, ProgramRunner run_program) {
  if (!setting.command.empty()) {
    // A failure here ends the round before the helper has touched the schedule.
    if (std::string failed = RunCommand(setting.command, run_program); !failed.empty()) return failed;
  }
  std::string output;
  const int status = run_helper({"--sync", setting.dir}, output);
  if (status != 0) {
    const std::string said = LastLine(output);
    return Framed(said.empty() ? "the sync ended with " + std::to_string(status) : said);
  }
  // "qelcldr: 2 changed on both sides ...": said on the row too.
  std::string note;
  // The count is what stands between the last prefix before the phrase and the phrase itself:
  // "qelcldr: 2 changed on both sides" gives "2 ", and the row reads "< 2 changed on both sides:
  // both versions kept >".
  if (const size_t both = output.find(kBothKept); both != std::string::npos) {
    const size_t start = output.rfind(kOwnPrefix, both);
    const size_t count = start == std::string::npos ? 0 : start + kOwnPrefix.size();
    note = "< " + output.substr(count, both - count) + "changed on both sides: both versions kept >";
  }
  if (!setting.command.empty()) {
    // A failure of the second run is returned in place of the note about both sides.
    if (std::string failed = RunCommand(setting.command, run_program); !failed.empty()) return failed;
  }
  return note;
}

std::string SyncBeforeLoad(CalendarRun& run) {
  if (!SettingInForce()) return {};
  WriteHiddenAt(run.pc, run.screen, kWaitRow, 1, Color::kPrompts, "    Please wait!   Syncing calendar file!      ");
  // The round blocks until its programs end, so the message has to reach the screen first.
  Show(run);
  return RoundOfSetting();
}

void ShowSyncFailure(CalendarRun& run, std::string message) {
  if (!message.empty()) Flash(run, std::move(message));
}

bool SyncAfterSave(CalendarRun& run) {
  if (!SettingInForce()) return false;
  ClearRows(run.pc, run.screen, kScreenWidth, kSyncRow, kSyncRow, Color::kPlain);
  WriteHiddenAt(run.pc, run.screen, kSyncRow, 1, Color::kFooter, " Syncing Reminder Schedule File:  QELCLDR.SKD ");
  Show(run);
  std::string before;
  run.pc.dos.ReadWhole(kScheduleFileName, before);
  std::string message = RoundOfSetting();
  std::string after;
  // The file's bytes decide, not the round's message: a round that failed in its last command may
  // still have changed the schedule.
  const bool changed = run.pc.dos.ReadWhole(kScheduleFileName, after) == kDosOk && after != before;
  if (changed) {
    Schedule& schedule = run.schedule;
    // The store is made anew before the file is read into it, for the same current date as before.
    CreateStore(schedule, schedule.CurrentYear, schedule.CurrentMonth, schedule.CurrentDay);
    // As a load reads it: the next save compares with the file the sync left.
    Tell(run.pending_message, ReadScheduleFile(run.pc.dos, schedule).message);
  }
  ShowSyncFailure(run, std::move(message));
  return changed;
}

bool SaveAndSync(CalendarRun& run) {
  const ScheduleSave save = SaveSchedule(run.pc, run.screen, run.timing, run.schedule);
  // With any other outcome no sync is run, and the view is told that nothing changed.
  if (save.outcome != SaveOutcome::kWritten && save.outcome != SaveOutcome::kMerged) return false;
  // Kept in a variable so that the sync also runs after a merged save; to the right of the `||`
  // below it would be skipped.
  const bool synced = SyncAfterSave(run);
  return save.outcome == SaveOutcome::kMerged || synced;
}

}  // namespace qel
