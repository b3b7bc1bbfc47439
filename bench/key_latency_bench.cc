// The latency of a key: from the byte written to qelkeys' terminal (a
// pseudo-terminal) to the first byte of the frame that shows it, with
// qelkeys resting between keys as a program waiting for one does. The keys
// are spaced wider than a frame, so no frame is held for the pace.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string QelkeysPath() {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path() / "qelkeys").string();
}

// Reads what is there within timeout_ms; "" when nothing came.
std::string ReadSome(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return "";
  char buf[65536];
  const ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

void Drain(int fd, int quiet_ms) {
  while (!ReadSome(fd, quiet_ms).empty()) {
  }
}

class Qelkeys {
 public:
  Qelkeys() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const std::string path = QelkeysPath();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("QEL_SOUND", "off", 1);
      unsetenv("QEL_CLOCK");
      execl(path.c_str(), path.c_str(), nullptr);
      _exit(127);
    }
    std::string screen;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (screen.find("Keys and clicks") == std::string::npos && Clock::now() < deadline) {
      screen += ReadSome(master_, 100);
    }
    ok_ = screen.find("Keys and clicks") != std::string::npos;
    Drain(master_, 100);
  }
  ~Qelkeys() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  bool ok() const { return ok_; }
  int master() const { return master_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool ok_ = false;
};

void BM_KeyToFrame(benchmark::State& state) {
  Qelkeys qelkeys;
  if (!qelkeys.ok()) {
    state.SkipWithError("qelkeys did not start beside the benchmark");
    return;
  }
  const char key = 'a';
  for (auto _ : state) {
    const auto sent = Clock::now();
    if (write(qelkeys.master(), &key, 1) != 1) {
      state.SkipWithError("write failed");
      break;
    }
    if (ReadSome(qelkeys.master(), 1000).empty()) {
      state.SkipWithError("no frame within a second");
      break;
    }
    const auto shown = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - sent).count());
    // The rest of the frame, and a pause longer than a frame's spacing.
    Drain(qelkeys.master(), 25);
  }
}
BENCHMARK(BM_KeyToFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
