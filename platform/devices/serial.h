#pragma once
// The serial service of the virtual PC: the DOS device "COM2:" opened,
// written and closed. It is the host device QEL_COM2 names (default
// /dev/ttyS1) at QEL_COM2_SPEED bits per second (default 2400), 8 data
// bits, no parity, one stop bit, no flow control, raw: the bytes go out
// exactly as written. Nothing is read from the port.

#include <string>
#include <string_view>

namespace qel {

struct SerialSettings {
  std::string device = "/dev/ttyS1";
  int speed_bps = 2400;
  int write_limit_ms = 3000;  // a write or drain that waits longer is a device timeout
};

// QEL_COM2 and QEL_COM2_SPEED (null or empty: the default). A speed that is
// not one of the standard rates leaves the default, and `problem` says so
// in one line; otherwise `problem` is emptied.
SerialSettings SerialSettingsFrom(const char* device, const char* speed, std::string& problem);

class Serial {
 public:
  Serial() = default;
  ~Serial();
  Serial(const Serial&) = delete;
  Serial& operator=(const Serial&) = delete;

  void set_settings(SerialSettings settings) { settings_ = std::move(settings); }
  const SerialSettings& settings() const { return settings_; }

  // OPEN "COM2:": any other name is kDosBadFileName. A device that is
  // missing, busy or refuses its line settings is kDosDeviceUnavailable,
  // as is a host path that is no device (a regular file or a directory)
  // and the program's own terminal (/dev/tty, or the terminal of its
  // standard input, output or error).
  int Open(std::string_view dos_name);
  // Every byte, or kDosDeviceTimeout when the device takes none for longer
  // than the write limit, kDosDeviceIoError when it fails.
  int Write(std::string_view bytes);
  // Waits (at most the write limit) for what was written to go out, then
  // drops whatever is still held, so a stalled device cannot hold the
  // close up. kDosDeviceTimeout when the bytes did not go out in time.
  int Close();
  bool is_open() const { return fd_ >= 0; }

 private:
  SerialSettings settings_;
  int fd_ = -1;
};

}  // namespace qel
