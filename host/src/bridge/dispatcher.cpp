/*
 * Hands a page call and its reply to a program command, or answers at once with a permitted shell
 * operation's result or a refusal; a command wins over a shell operation of the same name.
 */
#include "bridge/dispatcher.hpp"

#include <string>

#include "bridge/permissions.hpp"

namespace tavelo::bridge {

Dispatcher::Dispatcher(commands::CommandContext commands, ShellOperation shell)
    : commands_(std::move(commands)), shell_(std::move(shell)) {}

void Dispatcher::dispatch(std::string_view name, const nlohmann::json& args, Reply reply) {
  if (commands::is_command(name)) {
    commands::run_command(name, args, commands_, std::move(reply));
  } else if (is_permitted_shell_operation(name)) {
    reply(shell_(name, args));
  } else {
    reply(std::unexpected("command " + std::string(name) + " not allowed"));
  }
}

}  // namespace tavelo::bridge
