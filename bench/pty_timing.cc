// Whole-process timing on a bare pseudo-terminal of 80x25: starts a program,
// answers cursor position queries as a terminal would, and reports when the
// program's output went quiet: the last byte of its first complete frame.
// With --key it then types the key and times the next frame the same way,
// counting the bytes that frame took; keys given with --before (each its
// own --before) are typed first, one frame each, untimed.
// With --latency N (one run) it types N keys instead, the --key values in
// turn, each at a random moment 0-300 ms after the previous frame went
// quiet, and times each from the key to the first byte of the frame that
// answers it (what the program writes while it waits for the key is read
// and dropped, so that it is not taken for that byte).
// With --raw it prints each key's time on a line of its own instead.
// With --exit it times the program from its start to its end instead (a
// command without a screen: --version, --agenda). With --peak-kb it also
// reports the program's peak resident set once its first frame is out
// (VmHWM of its own pages after its exec).
//
//   pty_timing [--runs N] [--quiet-ms Q] [--before BYTES]... [--key BYTES]... [--latency N [--raw]]
//              [--exit] [--peak-kb] [--cwd DIR] -- PROGRAM ARGS...
//
// Prints the median, 90th percentile, minimum and maximum in milliseconds
// (with --latency also the 99th percentile).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reads until the output has been quiet for quiet_ms; returns the time of
// the last byte, or of the end of a program that wrote nothing. With
// quiet_ms kUntilEnd it reads until the program ends and returns the time
// of its end.
constexpr int kUntilEnd = -1;
Clock::time_point ReadUntilQuiet(int fd, int quiet_ms, Clock::time_point start, bool& ended, size_t& bytes) {
  Clock::time_point last = start;
  bool any = false;
  std::string tail;
  const auto limit = start + std::chrono::seconds(10);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int wait_ms = any && quiet_ms != kUntilEnd ? quiet_ms : 10000;
    const int ready = poll(&p, 1, wait_ms);
    if (ready <= 0 || Clock::now() > limit) return last;
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      // A program that printed nothing is timed to its end.
      ended = true;
      return any && quiet_ms != kUntilEnd ? last : Clock::now();
    }
    last = Clock::now();
    any = true;
    bytes += static_cast<size_t>(n);
    tail.append(buf, static_cast<size_t>(n));
    // A terminal answers "where is the cursor?"; say row 1 column 1.
    for (size_t at; (at = tail.find("\x1b[6n")) != std::string::npos;) {
      const char reply[] = "\x1b[1;1R";
      if (write(fd, reply, sizeof reply - 1) < 0) return last;
      tail.erase(0, at + 4);
    }
    if (tail.size() > 16) tail.erase(0, tail.size() - 16);
  }
}

struct Run {
  double first_frame_ms = 0;
  double peak_kb = 0;
  double key_frame_ms = 0;
  double key_frame_bytes = 0;
  std::vector<double> first_byte_ms;  // with --latency: each key to the first byte answering it
};

// Reads and drops what the program writes until `until`: what it draws of
// its own meanwhile (its clock's next second) answers no key, and left
// unread it would pass for the first byte of the next key's frame.
void DropUntil(int fd, Clock::time_point until, bool& ended) {
  for (Clock::time_point now; (now = Clock::now()) < until;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now).count();
    const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
    pollfd p{fd, POLLIN, 0};
    if (ppoll(&p, 1, &timeout, nullptr) <= 0) continue;
    char buf[65536];
    if (read(fd, buf, sizeof buf) <= 0) {
      ended = true;
      return;
    }
  }
}

// Waits for the first byte after `typed`; false when none came in 2 s.
bool FirstByte(int fd, Clock::time_point typed, double& ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 2000) <= 0) return false;
  ms = MillisBetween(typed, Clock::now());
  return true;
}

// VmHWM of /proc/PID/status, in KB; 0 when it cannot be read.
double PeakKb(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* status = std::fopen(path.c_str(), "r");
  if (status == nullptr) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

pid_t Start(char** argv, const char* cwd, int& fd) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid == 0) {
    if (cwd && chdir(cwd) != 0) _exit(126);
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

struct Options {
  int quiet_ms = 150;
  int latency_keys = 0;
  bool until_exit = false;
  bool peak_kb = false;
  bool raw = false;
  const char* cwd = nullptr;
};

Run TimeOnce(char** argv, const std::vector<std::string>& before, const std::vector<std::string>& keys,
             const Options& options) {
  const int quiet_ms = options.quiet_ms;
  int fd = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(argv, options.cwd, fd);
  Run run;
  bool ended = false;
  size_t first_bytes = 0;
  const Clock::time_point first =
      ReadUntilQuiet(fd, options.until_exit ? kUntilEnd : quiet_ms, start, ended, first_bytes);
  run.first_frame_ms = MillisBetween(start, first);
  if (options.peak_kb) run.peak_kb = PeakKb(pid);
  for (const std::string& keys : before) {
    if (ended || write(fd, keys.data(), keys.size()) <= 0) break;
    size_t ignored = 0;
    ReadUntilQuiet(fd, quiet_ms, Clock::now(), ended, ignored);
  }
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> moment_us(0, 300'000);
  for (int k = 0; k < options.latency_keys && !ended; ++k) {
    DropUntil(fd, Clock::now() + std::chrono::microseconds(moment_us(random)), ended);
    if (ended) break;
    const std::string& key = keys[static_cast<size_t>(k) % keys.size()];
    const Clock::time_point typed = Clock::now();
    double ms = 0;
    if (write(fd, key.data(), key.size()) <= 0 || !FirstByte(fd, typed, ms)) break;
    run.first_byte_ms.push_back(ms);
    size_t ignored = 0;
    ReadUntilQuiet(fd, quiet_ms, Clock::now(), ended, ignored);
  }
  if (options.latency_keys == 0 && !keys.empty() && !ended) {
    const std::string& key = keys.front();
    const Clock::time_point typed = Clock::now();
    if (write(fd, key.data(), key.size()) > 0) {
      size_t key_bytes = 0;
      const Clock::time_point next = ReadUntilQuiet(fd, quiet_ms, typed, ended, key_bytes);
      run.key_frame_ms = MillisBetween(typed, next);
      run.key_frame_bytes = static_cast<double>(key_bytes);
    }
  }
  kill(pid, SIGTERM);
  close(fd);
  waitpid(pid, nullptr, 0);
  return run;
}

double Percentile(const std::vector<double>& sorted, double p) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size())))];
}

void Report(const char* what, std::vector<double> values, const char* unit = "ms") {
  if (values.empty()) {
    std::printf("%s: nothing measured\n", what);
    return;
  }
  std::sort(values.begin(), values.end());
  std::printf("%s: median %.2f %s (p90 %.2f, min %.2f, max %.2f, %zu runs)\n", what, Percentile(values, 50), unit,
              Percentile(values, 90), values.front(), values.back(), values.size());
}

void ReportLatency(std::vector<double> values) {
  if (values.empty()) {
    std::printf("key to first byte: nothing measured\n");
    return;
  }
  std::sort(values.begin(), values.end());
  const auto over_5ms = std::count_if(values.begin(), values.end(), [](double ms) { return ms > 5.0; });
  std::printf("key to first byte: median %.2f ms, p90 %.2f, p99 %.2f, max %.2f (%zu keys, %ld over 5 ms)\n",
              Percentile(values, 50), Percentile(values, 90), Percentile(values, 99), values.back(), values.size(),
              static_cast<long>(over_5ms));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 30;
  Options options;
  std::vector<std::string> keys;
  std::vector<std::string> before;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--quiet-ms") && i + 1 < argc) options.quiet_ms = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--key") && i + 1 < argc) keys.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--latency") && i + 1 < argc) options.latency_keys = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--before") && i + 1 < argc) before.push_back(argv[++i]);
    else if (!std::strcmp(argv[i], "--cwd") && i + 1 < argc) options.cwd = argv[++i];
    else if (!std::strcmp(argv[i], "--exit")) options.until_exit = true;
    else if (!std::strcmp(argv[i], "--peak-kb")) options.peak_kb = true;
    else if (!std::strcmp(argv[i], "--raw")) options.raw = true;
  }
  if (i + 1 >= argc || runs < 1 || (options.latency_keys > 0 && keys.empty())) {
    std::fprintf(stderr,
                 "usage: pty_timing [--runs N] [--quiet-ms Q] [--before BYTES]... [--key BYTES]... [--latency N]"
                 " [--raw] [--exit] [--peak-kb] [--cwd DIR] -- PROGRAM ARGS...\n");
    return 2;
  }
  if (options.latency_keys > 0) {
    const Run run = TimeOnce(argv + i + 1, before, keys, options);
    if (options.raw) {
      for (const double ms : run.first_byte_ms) std::printf("%.3f\n", ms);
    } else {
      ReportLatency(run.first_byte_ms);
    }
    return 0;
  }
  std::vector<double> first, after_key, key_bytes, peak_kb;
  for (int r = 0; r < runs; ++r) {
    const Run run = TimeOnce(argv + i + 1, before, keys, options);
    first.push_back(run.first_frame_ms);
    if (!keys.empty()) after_key.push_back(run.key_frame_ms);
    if (!keys.empty()) key_bytes.push_back(run.key_frame_bytes);
    if (options.peak_kb) peak_kb.push_back(run.peak_kb);
  }
  Report(options.until_exit ? "start to end" : "start to last byte of the first frame", first);
  if (options.peak_kb) Report("peak resident set", peak_kb, "KB");
  if (!keys.empty()) {
    Report("key to last byte of the next frame", after_key);
    Report("bytes of that frame", key_bytes, "bytes");
  }
  return 0;
}
