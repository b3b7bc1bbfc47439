#include "menu/system_actions.h"

#include "platform/command_interpreter.h"

namespace qel {

int SystemActions::HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) {
  return qel::HandOff(dos_, state, commands);
}

int SystemActions::RunCommand(const std::string& command_line) { return qel::RunCommand(dos_, command_line); }

}  // namespace qel
