/*
 * Starts the helper program in one of two ways: in place of the running program with execv, or
 * beside it with the output captured. Both build the argument list from the same path, with that
 * path as argv[0].
 */
#include "calendar/ics_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos/captured_program.h"
#include "platform/dos/program_exec.h"

namespace qel {

namespace {

// argv of the helper: its path, then args.
std::vector<char*> HelperArgv(std::string& path, const std::vector<std::string>& args) {
  // The pointers borrow from path and args, which must outlive the exec call.
  std::vector<char*> argv = {path.data()};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::string IcsHelperPath() { return ProgramDirectory() + "/" QEL_ICS_HELPER_FROM_BIN; }

int ExecIcsHelper(const std::vector<std::string>& args) {
  std::string path = IcsHelperPath();
  const std::vector<char*> argv = HelperArgv(path, args);
  // A successful execv discards unwritten stdio buffers, so they go out first.
  std::fflush(nullptr);
  execv(path.c_str(), argv.data());
  return errno;
}

int RunIcsHelper(const std::vector<std::string>& args, std::string& output) {
  std::vector<std::string> argv = {IcsHelperPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCapturing(argv, output);
}

}  // namespace qel
