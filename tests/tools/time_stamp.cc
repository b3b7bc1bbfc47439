// Appends the wall-clock time in nanoseconds to the file named by its first
// argument, or by QEL_STAMP_FILE when started without one: a stand-in
// program whose start a timing script can see.

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = argc >= 2 ? argv[1] : std::getenv("QEL_STAMP_FILE");
  if (!path) return 2;
  FILE* f = std::fopen(path, "a");
  if (!f) return 1;
  std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  return std::fclose(f) == 0 ? 0 : 1;
}
