/*
 * Answers JSON-RPC 2.0 messages posted to "/mcp" on behalf of one store. Each message passes
 * through mcp, which resolves the bearer token to a grant, checks the size and shape of the body
 * and then dispatches on the method name; the grant fixes the store, the user and the scope for
 * what follows. Accepted messages are recorded as a use of the connection, by mcp itself or, for
 * tool calls, by call_tool. Nothing is remembered here between requests, so the token is checked
 * anew on each one.
 */
#include "http/mcp_routes.hpp"

#include "clock.hpp"
#include "db/ai_connect_store.hpp"
#include "db/organizations_store.hpp"
#include "http/oauth_wire.hpp"
#include "http/store_actor.hpp"
#include "http/uploads.hpp"
#include "json_parse.hpp"
#include "mcp/tools.hpp"
#include "tokens.hpp"

namespace tavelo::http {
namespace {

// The fallback version, answered when the client names none or one that is not in kKnownProtocols.
constexpr const char* kLatestProtocol = "2025-06-18";
constexpr const char* kKnownProtocols[] = {"2025-11-25", "2025-06-18", "2025-03-26", "2024-11-05"};

// JSON-RPC 2.0 error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;

// The HTTP status and the JSON-RPC code are chosen separately: an unknown method, for instance, is
// status 200 with code -32601. Callers pass a null `id` when the failure comes before the
// message's own id has been read.
Reply rpc_error(int status, const Json& id, int code, const std::string& message) {
  return Reply::json(
      {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}, status);
}

Reply rpc_result(const Json& id, Json result) {
  return Reply::json({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// 401 with the pointer to the resource metadata (RFC 9728), through which an application finds
// the authorization server.
Reply unauthorized(const Request& req, const Services& services, bool token_given) {
  std::string challenge =
      "Bearer resource_metadata=\"" + resource_metadata_url(req, services) + "\"";
  // The error attribute is added only when a token was presented and refused; a request without
  // one just learns where the metadata is.
  if (token_given) challenge += ", error=\"invalid_token\"";
  auto reply = oauth_error(401, token_given ? "invalid_token" : "invalid_request",
                           token_given ? "The access token is not valid" : "Bearer token required");
  reply.headers.emplace_back("WWW-Authenticate", challenge);
  return reply;
}

// The connection of the request's access token. It acts as the administrator who approved
// it, so it stops working as soon as that person no longer administers the store.
std::expected<db::Grant, Reply> bearer_grant(const Request& req, Services& services) {
  auto header = req.header("Authorization").value_or("");
  constexpr std::string_view kBearer = "Bearer ";
  // The `<=` also turns away a header that is exactly "Bearer " (7 characters), so the token cut
  // out below is never empty.
  if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0) {
    return std::unexpected(unauthorized(req, services, false));
  }
  auto token = header.substr(kBearer.size());
  auto grant = db::transact(
      services.db, db::Access::read,
      [&](db::Connection& c) -> db::Stored<std::optional<db::Grant>> {
        auto found = db::find_token(c, token_digest(token), db::TokenKind::access, now_iso_utc());
        // Two levels are tested: the outer one is a database failure, the inner one a token that
        // was not found. Both are passed on unchanged and told apart after the transaction.
        if (!found || !*found) return found;
        auto role = db::role_in(c, (*found)->organization_id, (*found)->user_id);
        if (!role) return std::unexpected(role.error());
        // Loss of the admin role is reported as an empty grant, so it ends in the same 401 as an
        // unknown token.
        if (!*role || **role != "admin") return std::optional<db::Grant>{};
        return found;
      });
  if (!grant) {
    auto failure = HttpError::internal(grant.error());
    return std::unexpected(rpc_error(500, nullptr, -32603, failure.message));
  }
  if (!*grant) return std::unexpected(unauthorized(req, services, true));
  return **grant;
}

// Notes one use of the connection; `tool` is nullopt for messages other than tool calls. The empty
// Reply only signals success: callers test the result and pass it on solely when it is an error.
Result record(Services& services, const db::Grant& grant, const std::optional<std::string>& tool) {
  auto done = db::transact(services.db, db::Access::write, [&](db::Connection& c) {
    return db::record_use(c, grant, tool, now_iso_utc());
  });
  if (!done) return std::unexpected(HttpError::internal(done.error()));
  return Reply{};
}

// Echoes the client's version when it is a known one and otherwise offers the fallback: asking for
// "2024-11-05" gets "2024-11-05", asking for "2020-01-01" gets "2025-06-18". A missing or
// non-string version is treated like an unknown one, not refused.
Json initialize_result(const Json& params) {
  std::string version = kLatestProtocol;
  if (auto asked = params.find("protocolVersion"); asked != params.end() && asked->is_string()) {
    for (const char* known : kKnownProtocols) {
      if (*asked == known) version = known;
    }
  }
  return {{"protocolVersion", version},
          {"capabilities", {{"tools", {{"listChanged", false}}}}},
          {"serverInfo", {{"name", "tavelo"}, {"title", "Tavelo"}, {"version", "1.0.0"}}},
          {"instructions",
           "Tools of one Tavelo store: its products and stock, sales, expenses and summary; with "
           "write access also new products, stock corrections, expenses and sales. Money is in "
           "Rupiah."}};
}

Json tools_result(const db::Grant& grant) {
  bool writes = has_scope(grant.scope, kWriteScope);
  Json tools = Json::array();
  for (const auto& tool : mcp::all_tools()) {
    // Hides writing tools from a read-only connection. This does not replace the scope check in
    // call_tool, since a client can name a tool that was not listed to it.
    if (tool.writes && !writes) continue;
    tools.push_back({{"name", tool.name},
                     {"description", tool.description},
                     {"inputSchema", tool.input_schema}});
  }
  return {{"tools", std::move(tools)}};
}

// Runs one tool. The name, the shape of the arguments and the scope are checked before the tool
// starts, and a call refused by these checks is not recorded.
Result call_tool(const Request& req, Services& services, const db::Grant& grant, const Json& id,
                 const Json& params) {
  auto name = params.find("name");
  if (name == params.end() || !name->is_string()) {
    return rpc_error(200, id, kInvalidParams, "params.name must be a tool name");
  }
  const auto* tool = mcp::find_tool(name->get<std::string>());
  if (!tool) return rpc_error(200, id, kInvalidParams, "Unknown tool: " + name->get<std::string>());
  static const Json kNoArguments = Json::object();
  auto args = params.find("arguments");
  if (args != params.end() && !args->is_null() && !args->is_object()) {
    return rpc_error(200, id, kInvalidParams, "params.arguments must be an object");
  }
  // Missing and null arguments both count as an empty object. The static constant makes both
  // branches const lvalues, so the reference binds without copying the arguments or dangling.
  const Json& arguments = args == params.end() || args->is_null() ? kNoArguments : *args;
  if (tool->writes && !has_scope(grant.scope, kWriteScope)) {
    auto reply = rpc_error(403, id, kInvalidRequest, "This connection may only read the store");
    reply.headers.emplace_back("WWW-Authenticate", "Bearer error=\"insufficient_scope\", scope=\"" +
                                                       std::string(kReadScope) + " " + kWriteScope +
                                                       "\", resource_metadata=\"" +
                                                       resource_metadata_url(req, services) + "\"");
    return reply;
  }
  auto outcome = tool->run({services.db,
                            uploads_base(req, services),
                            {grant.organization_id, grant.user_id},
                            arguments});
  // The use is recorded after the run, whether or not the tool succeeded.
  if (auto logged = record(services, grant, tool->name); !logged) return logged;
  if (!outcome) {
    auto refusal = failure_reply(outcome.error());
    // A tool that ran and failed is answered as a normal result marked isError, so the application
    // can read the message; JSON-RPC errors are kept for calls that could not be started.
    return rpc_result(
        id, {{"content", {{{"type", "text"}, {"text", refusal.message}}}}, {"isError", true}});
  }
  // structuredContent has to be an object, so other outcomes are wrapped: [1,2] becomes
  // {"result":[1,2]}. The text part keeps the unwrapped form.
  Json structured = outcome->is_object() ? *outcome : Json{{"result", *outcome}};
  return rpc_result(id, {{"content", {{{"type", "text"}, {"text", outcome->dump()}}}},
                         {"structuredContent", std::move(structured)}});
}

// A missing id is valid because it marks a notification. An id that is present must be a string or
// an integer, so null and 1.5 are refused.
bool valid_id(const Json& message) {
  auto id = message.find("id");
  return id == message.end() || id->is_string() || id->is_number_integer();
}

Result mcp(const Request& req, Services& services) {
  auto grant = bearer_grant(req, services);
  // The refusal is returned as an ordinary Reply, not as an HttpError, which keeps its JSON-RPC or
  // OAuth body and its WWW-Authenticate header.
  if (!grant) return grant.error();
  // A token belongs to one store; a request that names another is not answered for it.
  if (auto named = req.header("X-Tavelo-Organization"); named && *named != grant->organization_id) {
    return rpc_error(403, nullptr, kInvalidRequest, "The token belongs to another store");
  }
  if (req.raw.body.size() > kMaxMcpBody) {
    return rpc_error(413, nullptr, kInvalidRequest, "Message too large");
  }
  auto parsed = parse_json(req.raw.body);
  if (!parsed && parsed.error() == JsonFault::too_deep) {
    return rpc_error(400, nullptr, kParseError, "Parse error: nested deeper than 64 levels");
  }
  if (!parsed) return rpc_error(400, nullptr, kParseError, "Parse error");
  Json& message = *parsed;
  // The order of the tests matters: `message` is not const, so operator[] would insert a missing
  // key, and contains guards each access. Batches fail the first test because they are arrays.
  if (!message.is_object() || !message.contains("jsonrpc") || message["jsonrpc"] != "2.0" ||
      !message.contains("method") || !message["method"].is_string() || !valid_id(message)) {
    return rpc_error(400, nullptr, kInvalidRequest, "Invalid Request");
  }
  auto method = message["method"].get<std::string>();
  // Only an absent "params" gets the empty object; an explicit null or an array keeps its value
  // and is refused by the next test.
  auto params = message.value("params", Json::object());
  if (!params.is_object())
    return rpc_error(400, message.value("id", Json()), kInvalidParams, "params must be an object");
  // A message without an id is recorded but never dispatched, so even a "tools/call" sent this way
  // runs no tool.
  if (!message.contains("id")) {
    // Notifications and answers from the application need no reply.
    if (auto logged = record(services, *grant, std::nullopt); !logged) return logged;
    Reply accepted;
    accepted.status = 202;
    accepted.content_type = "text/plain; charset=utf-8";
    return accepted;
  }
  const Json& id = message["id"];
  // Tool calls branch off before the record below because call_tool records them itself with the
  // tool's name; moving this line down would count them twice.
  if (method == "tools/call") return call_tool(req, services, *grant, id, params);
  if (auto logged = record(services, *grant, std::nullopt); !logged) return logged;
  if (method == "initialize") return rpc_result(id, initialize_result(params));
  if (method == "ping") return rpc_result(id, Json::object());
  if (method == "tools/list") return rpc_result(id, tools_result(*grant));
  return rpc_error(200, id, kMethodNotFound, "Method not found: " + method);
}

// This server never opens a stream of its own, so GET has nothing to offer.
Result no_stream(const Request&) {
  Reply reply = rpc_error(405, nullptr, kInvalidRequest, "Method not allowed");
  reply.headers.emplace_back("Allow", "POST");
  return reply;
}

}  // namespace

void register_mcp_routes(Router& router, Services& services) {
  router.rest(Method::post, "/mcp", [&services](const Request& req) { return mcp(req, services); });
  router.rest(Method::get, "/mcp", no_stream);
  router.rest(Method::del, "/mcp", no_stream);
}

}  // namespace tavelo::http
