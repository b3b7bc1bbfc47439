/*
 * Sends a program's bytes to a host device and turns host failures into DOS error codes.
 * SerialSettingsFrom reads the settings; Open looks up the rate, opens the device and checks it
 * before storing the descriptor in fd_, where -1 means closed. Write and Close work on that
 * descriptor, which stays non-blocking, so they wait in short polls against a steady-clock
 * deadline. A device or rate set while the port is open takes effect at the next Open.
 */
#include "platform/devices/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <charconv>

#include "platform/dos/dos.h"

namespace qel {
namespace {

struct Rate {
  int bps;
  speed_t code;
};

constexpr std::array<Rate, 30> kRates = {{
    {50, B50},          {75, B75},          {110, B110},        {134, B134},
    {150, B150},        {200, B200},        {300, B300},        {600, B600},
    {1200, B1200},      {1800, B1800},      {2400, B2400},      {4800, B4800},
    {9600, B9600},      {19200, B19200},    {38400, B38400},    {57600, B57600},
    {115200, B115200},  {230400, B230400},  {460800, B460800},  {500000, B500000},
    {576000, B576000},  {921600, B921600},  {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
}};

const Rate* RateOf(int bps) {
  for (const Rate& rate : kRates) {
    if (rate.bps == bps) return &rate;
  }
  return nullptr;
}

constexpr char kComPort[] = "COM2:";
constexpr int kDrainStepMs = 5;

using Deadline = std::chrono::steady_clock::time_point;

Deadline DeadlineIn(int ms) { return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); }

// Never negative, since poll would take a negative timeout as no limit. Part of a millisecond is
// cut off, so 0.9 ms left already counts as expired.
int MillisLeft(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Folds only the name to capitals, so the port must be given in capitals: "com2:" matches, "COM2"
// without the colon does not.
bool SameName(std::string_view name, std::string_view port) {
  if (name.size() != port.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
    if (c != port[i]) return false;
  }
  return true;
}

// 8N1 at the rate, no flow control of either kind, no translation, and the
// modem lines left as they are when the port closes.
bool SetLine(int fd, speed_t speed) {
  termios line{};
  if (tcgetattr(fd, &line) != 0) return false;
  cfmakeraw(&line);
  line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  return cfsetospeed(&line, speed) == 0 && cfsetispeed(&line, speed) == 0 && tcsetattr(fd, TCSANOW, &line) == 0;
}

// The program's own terminal, under any name: /dev/tty, the terminal of
// its standard input, output or error, or the terminal of its session.
// Modem commands would go onto the user's screen, and the line settings
// would take the keyboard away.
bool IsOwnTerminal(int fd, const struct stat& device) {
  if (!S_ISCHR(device.st_mode)) return false;
  constexpr unsigned kTtyMajor = 5;  // /dev/tty, the controlling terminal
  if (major(device.st_rdev) == kTtyMajor && minor(device.st_rdev) == 0) return true;
  for (const int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st;
    // The isatty test keeps a stream redirected to a plain character device, such as /dev/null,
    // from counting as the terminal.
    if (isatty(own) && fstat(own, &st) == 0 && st.st_rdev == device.st_rdev) return true;
  }
  // Finds the session's terminal even when all three standard streams are redirected; tcgetsid
  // gives -1 for a device that is no terminal.
  const pid_t session = tcgetsid(fd);
  return session != -1 && session == getsid(0);
}

}  // namespace

SerialSettings SerialSettingsFrom(const char* device, const char* speed, std::string& problem) {
  SerialSettings settings;
  problem.clear();
  if (device != nullptr && *device != '\0') settings.device = device;
  if (speed == nullptr || *speed == '\0') return settings;
  const std::string_view text(speed);
  int bps = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), bps);
  // The whole text must be the number: "2400x" stops early and "2401" has no table entry, so both
  // keep the default.
  if (err == std::errc() && end == text.data() + text.size() && RateOf(bps) != nullptr) {
    settings.speed_bps = bps;
  } else {
    problem = "QEL_COM2_SPEED=" + std::string(text) + " is no serial speed (such as 2400 or 9600); COM2 runs at 2400";
  }
  return settings;
}

Serial::~Serial() {
  if (fd_ >= 0) Close();
}

int Serial::Open(std::string_view dos_name) {
  if (!SameName(dos_name, kComPort)) return kDosBadFileName;
  if (fd_ >= 0) Close();
  const Rate* rate = RateOf(settings_.speed_bps);
  // Without blocking: a port waiting for its carrier would hold the open.
  const int fd = open(settings_.device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kDosDeviceUnavailable;
  struct stat st;
  const bool device = fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  // The order matters: the own-terminal check comes before SetLine can change any line settings,
  // and the null check before rate->code is read. A pipe or socket is no tty and skips SetLine,
  // but its rate must still be in the table.
  if (!device || IsOwnTerminal(fd, st) || rate == nullptr || (isatty(fd) && !SetLine(fd, rate->code))) {
    close(fd);
    return kDosDeviceUnavailable;
  }
  fd_ = fd;
  return kDosOk;
}

int Serial::Write(std::string_view bytes) {
  if (fd_ < 0) return kDosBadFileName;
  // One deadline covers the whole call; bytes accepted along the way do not extend it.
  const Deadline deadline = DeadlineIn(settings_.write_limit_ms);
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return kDosDeviceIoError;
    const int left = MillisLeft(deadline);
    if (left == 0) return kDosDeviceTimeout;
    pollfd ready{fd_, POLLOUT, 0};
    // An interrupted poll leaves revents at 0, so the loop simply tries the write again.
    if (poll(&ready, 1, left) < 0 && errno != EINTR) return kDosDeviceIoError;
    if ((ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return kDosDeviceIoError;
  }
  return kDosOk;
}

int Serial::Close() {
  if (fd_ < 0) return kDosOk;
  int result = kDosOk;
  if (isatty(fd_)) {
    // The bytes still queued for the line, at the port's rate.
    const Deadline deadline = DeadlineIn(settings_.write_limit_ms);
    int queued = 0;
    // At 2400 bps a byte takes 10 bits with its start and stop bits, so the default 3000 ms lets
    // about 720 queued bytes out.
    while (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) {
      if (MillisLeft(deadline) == 0) {
        // What is still held is dropped, so that the close waits for nothing.
        tcflush(fd_, TCOFLUSH);
        result = kDosDeviceTimeout;
        break;
      }
      poll(nullptr, 0, kDrainStepMs);
    }
  }
  // An earlier timeout is kept over a close error, and fd_ is reset either way so the descriptor
  // is never closed twice.
  if (close(fd_) != 0 && result == kDosOk) result = kDosDeviceIoError;
  fd_ = -1;
  return result;
}

}  // namespace qel
