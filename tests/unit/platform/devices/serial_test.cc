// The serial service on a pseudo-terminal standing in for the modem's
// port: the line settings, the bytes as written, what cannot be opened,
// and a device that stops taking bytes.

#include "platform/devices/serial.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/pty_peer.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::PtyPeer;


TEST(Serial, BytesGoOutAsWrittenAtEightBitsNoParityNoFlowControl) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  Serial port;
  port.set_settings({peer.path(), 9600, 3000});
  ASSERT_EQ(port.Open("com2:"), kDosOk);
  termios line{};
  ASSERT_EQ(tcgetattr(peer.slave(), &line), 0);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(line.c_cflag & CLOCAL, 0u);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
  const std::string bytes = std::string("ATDT 555\r\nLF\nCR\r\x00\xFF", 18);
  EXPECT_EQ(port.Write(bytes), kDosOk);
  EXPECT_EQ(port.Close(), kDosOk);
  EXPECT_EQ(peer.Received(bytes.size()), bytes);
}

TEST(Serial, WhatIsNoPortOrNoDeviceDoesNotOpen) {
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "plain").string();
  testing_support::WriteHostFile(file, "x");
  struct Case {
    std::string name;
    std::string device;
    int expected;
  };
  const Case cases[] = {
      {"COM1:", "/dev/null", kDosBadFileName},
      {"COM2:", (dir.path() / "missing").string(), kDosDeviceUnavailable},
      {"COM2:", file, kDosDeviceUnavailable},
      {"COM2:", dir.path().string(), kDosDeviceUnavailable},
      {"COM2:", "/dev/null", kDosOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.device);
    Serial port;
    port.set_settings({c.device, 2400, 3000});
    EXPECT_EQ(port.Open(c.name), c.expected);
    EXPECT_EQ(port.is_open(), c.expected == kDosOk);
  }
  EXPECT_EQ(testing_support::ReadHostFile(file), "x");
}

// Run in a child on a pseudo-terminal of its own, as a program in a
// terminal runs: its terminal is refused by every name, another device is
// not.
TEST(Serial, TheProgramsOwnTerminalIsNoModem) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto opens = [](const std::string& device) {
      Serial port;
      port.set_settings({device, 2400, 3000});
      return port.Open("COM2:") == kDosOk;
    };
    PtyPeer other;
    int faults = 0;
    if (opens("/dev/tty")) faults |= 1;
    if (opens(ttyname(STDIN_FILENO))) faults |= 2;
    if (!other.ok() || !opens(other.path())) faults |= 4;
    _exit(faults);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "/dev/tty opened as COM2";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the terminal of standard input opened as COM2";
  EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "another terminal refused";
}

TEST(Serial, ADeviceThatTakesNothingIsATimeoutNotAHang) {
  // A FIFO whose reader reads nothing, filled until it takes no more.
  testing_support::TempDir dir;
  const std::string fifo = (dir.path() / "stalled").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  Serial port;
  port.set_settings({fifo, 2400, 50});
  ASSERT_EQ(port.Open("COM2:"), kDosOk);
  EXPECT_EQ(port.Write("ATDT 5551234\r\n"), kDosDeviceTimeout);
  port.Close();
  EXPECT_FALSE(port.is_open());
  close(filler);
  close(reader);
}

// Every rate QEL_COM2_SPEED takes, and only these, is the line's speed
// once COM2 is open, read back from the port's own settings.
TEST(Serial, EverySpeedTheSettingTakesIsTheLinesSpeed) {
  struct Rate {
    int bps;
    speed_t code;
  };
  const Rate rates[] = {
      {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
      {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
      {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
      {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
      {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
  };
  std::set<int> listed;
  for (const Rate& rate : rates) {
    SCOPED_TRACE(std::to_string(rate.bps) + " bps");
    listed.insert(rate.bps);
    PtyPeer peer;
    ASSERT_TRUE(peer.ok());
    std::string problem;
    Serial port;
    port.set_settings(SerialSettingsFrom(peer.path().c_str(), std::to_string(rate.bps).c_str(), problem));
    EXPECT_EQ(problem, "");
    ASSERT_EQ(port.Open("COM2:"), kDosOk);
    termios line{};
    ASSERT_EQ(tcgetattr(peer.slave(), &line), 0);
    EXPECT_EQ(cfgetospeed(&line), rate.code);
    EXPECT_EQ(cfgetispeed(&line), rate.code);
    port.Close();
  }
  for (int bps = 0; bps <= 4'000'000; ++bps) {
    if (listed.contains(bps)) continue;
    std::string problem;
    SerialSettingsFrom("/dev/ttyUSB0", std::to_string(bps).c_str(), problem);
    if (problem.empty()) ADD_FAILURE() << bps << " bps is taken but not listed here";
  }
}

TEST(Serial, UnsetSpeedOpensAt2400) {
  PtyPeer peer;
  ASSERT_TRUE(peer.ok());
  std::string problem;
  Serial port;
  port.set_settings(SerialSettingsFrom(peer.path().c_str(), nullptr, problem));
  ASSERT_EQ(port.Open("COM2:"), kDosOk);
  termios line{};
  ASSERT_EQ(tcgetattr(peer.slave(), &line), 0);
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B2400));
}

TEST(Serial, SpeedSettingTakesOnlyStandardRates) {
  struct Case {
    const char* speed;
    int expected;
    bool problem;
  };
  const Case cases[] = {
      {nullptr, 2400, false}, {"", 2400, false},    {"9600", 9600, false}, {"115200", 115200, false},
      {"2401", 2400, true},   {"9600x", 2400, true}, {"fast", 2400, true}, {"-2400", 2400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed == nullptr ? "unset" : c.speed);
    std::string problem = "stale";
    const SerialSettings settings = SerialSettingsFrom("/dev/ttyUSB0", c.speed, problem);
    EXPECT_EQ(settings.speed_bps, c.expected);
    EXPECT_EQ(settings.device, "/dev/ttyUSB0");
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
  }
  std::string problem;
  EXPECT_EQ(SerialSettingsFrom(nullptr, nullptr, problem).device, "/dev/ttyS1");
  EXPECT_EQ(SerialSettingsFrom("", nullptr, problem).device, "/dev/ttyS1");
}

}  // namespace
}  // namespace qel
