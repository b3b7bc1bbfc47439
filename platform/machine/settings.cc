#include "platform/machine/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool IsSettingName(std::string_view name) {
  return std::find(kSettingNames.begin(), kSettingNames.end(), name) != kSettingNames.end();
}

SettingLine ReadLine(std::string_view line, int number) {
  SettingLine read;
  read.number = number;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    read.problem = "not a line of the form NAME=VALUE";
    return read;
  }
  read.name = std::string(Trimmed(line.substr(0, equals)));
  read.value = std::string(Unquoted(Trimmed(line.substr(equals + 1))));
  if (!IsSettingName(read.name)) {
    read.problem = "\"" + read.name + "\" is not a setting of the QEL programs";
  } else if (read.value.find('\0') != std::string::npos) {
    read.problem = read.name + ": the value holds a NUL byte";
  }
  return read;
}

// The file as this run read it.
struct LoadedSettings {
  bool loaded = false;
  std::string path;
  std::vector<SettingLine> lines;
};

LoadedSettings& Loaded() {
  static LoadedSettings loaded;
  return loaded;
}

// The usable line in force for the name: the last one that sets it.
const SettingLine* FileLine(const char* name) {
  const std::vector<SettingLine>& lines = Loaded().lines;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->problem.empty() && line->name == name) return &*line;
  }
  return nullptr;
}

std::string Place(const SettingLine& line) { return Loaded().path + ":" + std::to_string(line.number); }

}  // namespace

std::vector<SettingLine> ReadSettingLines(std::string_view text) {
  std::vector<SettingLine> lines;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    lines.push_back(ReadLine(content, number));
  }
  return lines;
}

std::string SettingsFilePath(const char* xdg_config_home, const char* home) {
  // The base directory specification ignores a relative XDG_CONFIG_HOME.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') return std::string(xdg_config_home) + "/qel/settings";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/qel/settings";
  return "";
}

std::string StateFilePath(std::string_view name, const char* xdg_state_home, const char* home) {
  // As for XDG_CONFIG_HOME, a relative XDG_STATE_HOME is ignored.
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    return std::string(xdg_state_home) + "/qel/" + std::string(name);
  }
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/qel/" + std::string(name);
  return "";
}

void LoadSettings(std::string_view program_name, SettingsProblems problems) {
  LoadedSettings& loaded = Loaded();
  if (loaded.loaded) return;
  loaded.loaded = true;
  loaded.path = SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  std::string text;
  if (loaded.path.empty()) return;
  if (const int err = ReadHostFileWhole(loaded.path, text); err != kDosOk) {
    if (err != kDosFileNotFound && err != kDosPathNotFound && problems == SettingsProblems::kTold) {
      std::fprintf(stderr, "%.*s: %s; no setting is taken from it\n", static_cast<int>(program_name.size()),
                   program_name.data(), FileProblem(loaded.path, err).c_str());
    }
    return;
  }
  loaded.lines = ReadSettingLines(text);
  if (problems == SettingsProblems::kQuiet) return;
  for (const SettingLine& line : loaded.lines) {
    if (line.problem.empty()) continue;
    std::fprintf(stderr, "%.*s: %s: %s; the line is left out\n", static_cast<int>(program_name.size()),
                 program_name.data(), Place(line).c_str(), line.problem.c_str());
  }
}

const char* Setting(const char* name) {
  if (const char* value = std::getenv(name); value != nullptr) return value;
  const SettingLine* line = FileLine(name);
  return line != nullptr ? line->value.c_str() : nullptr;
}

std::string SettingOrigin(const char* name) {
  if (std::getenv(name) != nullptr) return "";
  const SettingLine* line = FileLine(name);
  return line != nullptr ? Place(*line) : "";
}

void TellSettingProblem(std::string_view program_name, const std::string& problem) {
  std::string place;
  size_t longest = 0;
  for (const std::string_view name : kSettingNames) {
    if (name.size() > longest && problem.compare(0, name.size(), name) == 0) {
      longest = name.size();
      place = SettingOrigin(std::string(name).c_str());
    }
  }
  if (!place.empty()) place += ": ";
  std::fprintf(stderr, "%.*s: %s%s\n", static_cast<int>(program_name.size()), program_name.data(), place.c_str(),
               problem.c_str());
}

}  // namespace qel
