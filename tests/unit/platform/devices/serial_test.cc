// The serial service on a pseudo-terminal standing in for the modem's
// port: the line settings, the bytes as written, what cannot be opened,
// and a device that stops taking bytes.

#include "platform/devices/serial.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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
