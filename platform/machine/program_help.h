#pragma once
// What every program answers to --help and --version: its usage, the
// settings table of the README, and the version of the build.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct ProgramHelp {
  std::string_view name;   // "qelmenu"
  std::string_view usage;  // its command lines and what each does, one per line
};

// "qelmenu (QEL desktop suite) 1.0.0".
std::string VersionText(std::string_view program_name);
// The usage, the settings table and where the manual page is.
std::string HelpText(const ProgramHelp& help);

// --help or --version alone: its text on standard output and exit status 0.
// Nothing for any other arguments.
std::optional<int> AnswerHelpOrVersion(const ProgramHelp& help, const std::vector<std::string>& args);

}  // namespace qel
