#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "bridge/call_result.hpp"
#include "commands/commands.hpp"

namespace tavelo::bridge {

using ShellOperation = std::function<CallResult(std::string_view name, const nlohmann::json& args)>;

// Routes one page call: the program's commands first, then the shell operations the window
// is permitted to use. Everything else is refused with a plain message.
class Dispatcher {
 public:
  Dispatcher(commands::CommandContext commands, ShellOperation shell);

  void dispatch(std::string_view name, const nlohmann::json& args, Reply reply);

 private:
  commands::CommandContext commands_;
  ShellOperation shell_;
};

}  // namespace tavelo::bridge
