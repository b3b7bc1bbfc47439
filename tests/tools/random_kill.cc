// Kills a process with SIGKILL at a random moment within its first
// MAX_MICROS microseconds from now, unless it ends first: the attack of a
// kill -9 at any point of a save. Prints "killed" or "ended". The moment is
// waited for by looking at the process, never by sleeping past its end.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// A process that has ended, though not yet reaped, is a zombie.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string fields;
  if (!std::getline(stat, fields)) return false;
  const size_t name_end = fields.rfind(')');
  return name_end != std::string::npos && name_end + 2 < fields.size() && fields[name_end + 2] != 'Z';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: random_kill PID MAX_MICROS [SEED]\n");
    return 2;
  }
  const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
  const long max_micros = std::atol(argv[2]);
  std::mt19937_64 random(argc == 4 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}());
  const auto moment = std::chrono::steady_clock::now() +
                      std::chrono::microseconds(std::uniform_int_distribution<long>(0, max_micros)(random));
  while (std::chrono::steady_clock::now() < moment) {
    if (!Running(pid)) {
      std::printf("ended\n");
      return 0;
    }
  }
  const bool running = Running(pid);
  std::printf(running && kill(pid, SIGKILL) == 0 ? "killed\n" : "ended\n");
  return 0;
}
