// qelcldr-ics run beside a program that holds the terminal, as the
// calendar runs it: found from the running program's directory, its
// standard error captured, its exit status returned; and a status of its
// own when it is not there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/ics_helper.h"

namespace qel {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* output_start;
};

const Case kCases[] = {
    {"an option without its file: the usage", {"--import-ics"}, 2, "usage: qelcldr"},
    {"a file that is not there: why", {"--import-ics", "/nonexistent/x.ics"}, 1,
     "qelcldr: /nonexistent/x.ics: No such file or directory"},
};

TEST(IcsHelper, RunsBesideTheProgramAndBringsBackItsMessages) {
  for (const Case& c : kCases) {
    std::string output;
    EXPECT_EQ(RunIcsHelper(c.args, output), c.status) << c.name;
    EXPECT_EQ(output.rfind(c.output_start, 0), 0u) << c.name << ": " << output;
  }
}

}  // namespace
}  // namespace qel
