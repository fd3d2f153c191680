/*
 * Runs the bridge commands for the receipt printer and the stored sign-in state, and turns their
 * outcomes into JSON or an error message. The name table tells the dispatcher what belongs here;
 * run_command then compares the name again to pick a branch, which decodes arguments where it has
 * some and calls the print agent or the state store. Each branch uses the reply once and returns,
 * so none reaches the error at the end.
 */
#include "commands/commands.hpp"

#include <array>
#include <print_agent/print_agent.hpp>

#include "commands/command_args.hpp"

namespace tavelo::commands {
namespace {

using bridge::CallResult;
using nlohmann::ordered_json;
namespace agent = tavelo::print_agent;

// A new command needs an entry here and a branch in run_command: without the entry the dispatcher
// does not route it there, and without the branch it ends as "unknown command". The array size
// must equal the number of entries, because a larger one would add empty names that match an empty
// call name.
constexpr std::array<std::string_view, 8> kCommands = {
    "print_thermal",         "thermal_status",   "connect_thermal",   "disconnect_thermal",
    "list_thermal_printers", "peek_oauth_state", "store_oauth_state", "clear_oauth_state",
};

ordered_json printer_json(const agent::ThermalPrinter& printer) {
  ordered_json out = ordered_json::object();
  out["id"] = printer.id;
  out["name"] = printer.name;
  out["connection"] = printer.connection;
  return out;
}

ordered_json status_json(const agent::AgentStatus& status) {
  ordered_json out = ordered_json::object();
  out["ok"] = status.ok;
  out["connected"] = status.connected;
  // The key is written even when there is no printer, so the object has the same three keys in
  // every answer.
  out["printer"] = status.printer ? printer_json(*status.printer) : ordered_json(nullptr);
  return out;
}

CallResult null_or_error(const std::expected<void, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return ordered_json(nullptr);
}

CallResult connect_thermal(const nlohmann::json& args) {
  auto printer_id = decode_connect_thermal(args);
  if (!printer_id) return std::unexpected(printer_id.error());
  auto printer = agent::connect(std::move(*printer_id));
  if (!printer) return std::unexpected(printer.error());
  return printer_json(*printer);
}

CallResult list_thermal_printers() {
  auto printers = agent::list_printers();
  if (!printers) return std::unexpected(printers.error());
  ordered_json out = ordered_json::array();
  for (const auto& printer : *printers) out.push_back(printer_json(printer));
  return out;
}

CallResult peek_oauth_state(oauth::OAuthStateStore& store) {
  auto state = store.peek();
  // Having no state is a normal answer: the promise resolves with null and is not rejected.
  return state ? ordered_json(*state) : ordered_json(nullptr);
}

CallResult store_oauth_state(oauth::OAuthStateStore& store, const nlohmann::json& args) {
  auto state = decode_store_oauth_state(args);
  if (!state) return std::unexpected(state.error());
  return null_or_error(store.store(*state));
}

}  // namespace

bool is_command(std::string_view name) {
  return std::ranges::find(kCommands, name) != kCommands.end();
}

void run_command(std::string_view name, const nlohmann::json& args, CommandContext& context,
                 bridge::Reply reply) {
  if (name == "print_thermal") {
    // Decoding comes before the job is queued, so bad arguments are answered at once and nothing
    // is printed. The decoded values move into the job because `args` is only a reference and may
    // be gone when the job runs. `mutable` lets the job move its bytes out, so it is meant for a
    // single run.
    auto decoded = decode_print_thermal(args);
    if (!decoded) return reply(std::unexpected(decoded.error()));
    // A long receipt takes seconds to reach the printer; the window must not wait for it.
    context.run_blocking(
        [print = std::move(*decoded)]() mutable -> CallResult {
          return null_or_error(agent::print(print.printer_id, std::move(print.data)));
        },
        std::move(reply));
    return;
  }
  if (name == "thermal_status") return reply(status_json(agent::status()));
  if (name == "connect_thermal") return reply(connect_thermal(args));
  if (name == "disconnect_thermal") return reply(null_or_error(agent::disconnect()));
  if (name == "list_thermal_printers") return reply(list_thermal_printers());
  if (name == "peek_oauth_state") return reply(peek_oauth_state(context.oauth_state));
  if (name == "store_oauth_state") return reply(store_oauth_state(context.oauth_state, args));
  if (name == "clear_oauth_state") {
    // The store ignores a file it cannot remove, so this command has no failure to report.
    context.oauth_state.clear();
    return reply(ordered_json(nullptr));
  }
  reply(std::unexpected("unknown command " + std::string(name)));
}

}  // namespace tavelo::commands
