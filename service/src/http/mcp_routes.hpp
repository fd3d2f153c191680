#pragma once

#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// Largest JSON-RPC message the MCP server reads.
constexpr std::size_t kMaxMcpBody = 256 * 1024;

// POST "/mcp": the MCP server (streamable HTTP transport, plain JSON answers) for outside AI
// applications holding an access token of one store.
void register_mcp_routes(Router& router, Services& services);

}  // namespace tavelo::http
