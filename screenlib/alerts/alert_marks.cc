#include "screenlib/alerts/alert_marks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/dos/descriptor_io.h"
#include "platform/dos/dos.h"
#include "platform/machine/settings.h"

namespace qel {

namespace {

constexpr size_t kDayLength = 10;  // YYYY-MM-DD

// The day two before the given one: marks of earlier days can no longer
// stop an alert (the latest is of yesterday's reminders).
std::string OldestKept(const std::string& day) {
  using namespace std::chrono;
  const int y = std::stoi(day.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(day.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(day.substr(8, 2)));
  const year_month_day oldest{sys_days{year{y} / month{m} / std::chrono::day{d}} - days{2}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(oldest.year()),
                static_cast<unsigned>(oldest.month()), static_cast<unsigned>(oldest.day()));
  return text;
}

// Holds the file open and locked against the other programs. A program
// that replaced the file while this one waited for the lock left it locking
// a file no longer there: it opens the one in place again.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path) {
    for (int tries = 0; tries < kLockTries && fd_ < 0; ++tries) {
      fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      struct stat held {};
      struct stat named {};
      if (fd_ < 0 || flock(fd_, LOCK_EX) != 0 || fstat(fd_, &held) != 0) {
        Close();
        return;
      }
      if (stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino) Close();
    }
  }
  ~LockedFile() { Close(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  int fd() const { return fd_; }

 private:
  static constexpr int kLockTries = 8;
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

}  // namespace

std::string AlertMarksPath(const char* xdg_state_home, const char* home) {
  return StateFilePath("alerts", xdg_state_home, home);
}

bool AlertMarks::Take(const TimedReminder& reminder, AlertWay way) {
  const std::string mark = reminder.day + " " + static_cast<char>(way) + " " + reminder.line;
  if (given_.count(mark) != 0) return false;
  const bool take = path_.empty() || TakeInFile(mark, reminder.day);
  given_.insert(mark);
  return take;
}

bool AlertMarks::TakeInFile(const std::string& mark, const std::string& reminder_day) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  const LockedFile file(path_);
  struct stat st {};
  if (file.fd() < 0 || fstat(file.fd(), &st) != 0) return true;
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  if (!ReadAllAt(file.fd(), bytes.data(), bytes.size(), 0)) return true;
  const std::string oldest = OldestKept(reminder_day);
  std::string kept;
  bool dropped = false;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string_view line = std::string_view(bytes).substr(at, end - at);
    at = end + 1;
    if (line == mark) return false;
    if (line.size() > kDayLength && line.substr(0, kDayLength) >= oldest) {
      kept.append(line).push_back('\n');
    } else {
      dropped = true;
    }
  }
  kept += mark + "\n";
  // A last line without its end (a program ended while appending) is ended.
  if (dropped || (!bytes.empty() && bytes.back() != '\n')) {
    // Whole, so that the marks of the last two days are never lost; the
    // lock is held until the new file is in place.
    WriteHostFileWhole(path_, kept);
  } else {
    const std::string line = mark + "\n";
    WriteAllAt(file.fd(), line.data(), line.size(), static_cast<off_t>(bytes.size()));
  }
  return true;
}

}  // namespace qel
