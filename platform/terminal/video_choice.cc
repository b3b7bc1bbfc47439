#include "platform/terminal/video_choice.h"
#include "platform/machine/settings.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qel {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Terminals whose every TERM name passes 24-bit colour, by the name's start.
constexpr std::array<std::string_view, 8> kTrueColourTerminals = {
    "xterm", "tmux", "screen", "alacritty", "kitty", "foot", "wezterm", "contour",
};

}  // namespace

Adapter ChooseAdapter(const VideoSettings& settings) {
  if (Set(settings.qel_video)) {
    const std::string forced = Lower(settings.qel_video);
    if (forced == "ega") return Adapter::kEga;
    if (forced == "cga") return Adapter::kCga;
    if (forced == "mono") return Adapter::kMono;
  }
  if (Set(settings.no_color)) return Adapter::kMono;
  if (Set(settings.colorterm)) {
    const std::string colorterm = Lower(settings.colorterm);
    if (colorterm == "truecolor" || colorterm == "24bit") return Adapter::kEga;
  }
  const std::string term = Set(settings.term) ? Lower(settings.term) : std::string();
  if (term.empty() || term == "dumb" || term.starts_with("vt")) return Adapter::kMono;
  if (term.find("256color") != std::string::npos || term.find("direct") != std::string::npos) {
    return Adapter::kEga;
  }
  for (std::string_view name : kTrueColourTerminals) {
    if (term.starts_with(name)) return Adapter::kEga;
  }
  return Adapter::kCga;
}

Adapter AdapterForThisTerminal() {
  return ChooseAdapter({Setting("QEL_VIDEO"), std::getenv("NO_COLOR"), std::getenv("COLORTERM"),
                        std::getenv("TERM")});
}

}  // namespace qel
