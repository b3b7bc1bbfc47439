#include "platform/machine/diagnostic_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/dos/descriptor_io.h"
#include "platform/machine/settings.h"

namespace qel {
namespace {

struct DiagnosticLog {
  std::string program;
  std::string path;  // "" while none is kept
};

DiagnosticLog& Log() {
  static DiagnosticLog log;
  return log;
}

std::string LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// One write of the whole line, appended: lines of programs running beside
// each other do not mix.
void Append(const std::string& path, const std::string& line) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return;
  static_cast<void>(WriteAll(fd, line));
  close(fd);
}

}  // namespace

std::string DiagnosticLogPath(const char* setting, const char* xdg_state_home, const char* home,
                              std::string& problem) {
  const std::string_view value = setting != nullptr ? setting : "";
  if (value.empty() || value == "off") return "";
  if (value == "on") return StateFilePath("log", xdg_state_home, home);
  if (value.front() == '/') return std::string(value);
  problem = "QEL_LOG: \"" + std::string(value) + "\" is not on, off or an absolute path; no log is kept";
  return "";
}

void KeepDiagnosticLog(std::string_view program_name, std::string path) {
  Log() = {std::string(program_name), std::move(path)};
}

void LogFileFailure(std::string_view operation, std::string_view dos_path, int dos_error) {
  const DiagnosticLog& log = Log();
  if (log.path.empty() || dos_error == kDosOk) return;
  const int saved_errno = errno;
  const HostFailure failure = HostFailureOf(dos_error);
  const std::string_view path = failure.path.empty() ? dos_path : std::string_view(failure.path);
  std::string line = LocalTimeNow() + " " + log.program + " " + std::string(operation) + " " + std::string(path) +
                     ": DOS error " + std::to_string(dos_error) + ": " + HostReason(dos_error);
  if (failure.host_errno != 0) line += " (errno " + std::to_string(failure.host_errno) + ")";
  line += '\n';
  Append(log.path, line);
  errno = saved_errno;
}

}  // namespace qel
