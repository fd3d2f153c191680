/*
 * Turns a parsed request into a printer job and the worker's reply into HTTP text, without
 * touching a socket. A caller first asks answer_before_body, which settles origin, preflight and
 * framing, then reads a body if reads_body says so, and passes the request to
 * handle_agent_request. That picks the route, runs at most one job through the given runner and
 * hands the optional reply to the answer function for that route. A missing reply, or one of the
 * wrong kind, mostly becomes a 503. serialize_answer finally writes the bytes to send.
 */
#include "agent_routes.hpp"

#include <nlohmann/json.hpp>

namespace tavelo::print_agent {
namespace {

using nlohmann::json;

// Named in the allow header when a request has no Origin or its origin was refused, so a refused
// origin is not echoed back.
constexpr std::string_view kFallbackOrigin = "http://localhost:4321";
constexpr std::string_view kNotReady = "Agen cetak belum siap.";

json printer_json(const ThermalPrinter& printer) {
  // Each inner pair starting with a string makes nlohmann::json build an object here rather than
  // an array.
  return {{"connection", printer.connection}, {"id", printer.id}, {"name", printer.name}};
}

json failure_json(std::string_view message) { return {{"error", message}, {"ok", false}}; }

// The replace handler matters for text such as device names: by default dump throws on invalid
// UTF-8, while here the bad bytes become U+FFFD. The -1 gives compact output on one line.
AgentAnswer json_answer(int status, std::string_view allow_origin, const json& body) {
  return {.status = status,
          .allow_origin = std::string(allow_origin),
          .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

// Without a '?' find gives npos and the whole target is kept; "/v1/status?x=1" gives "/v1/status".
std::string_view target_path(std::string_view target) { return target.substr(0, target.find('?')); }

AgentAnswer status_answer(std::string_view origin, const std::optional<Reply>& reply) {
  // get_if gives null for another reply kind, so a mismatched reply is treated like no reply at
  // all.
  const auto* status = reply ? std::get_if<StatusReply>(&*reply) : nullptr;
  if (status == nullptr) return json_answer(503, origin, failure_json(kNotReady));
  const AgentStatus& agent = status->status;
  return json_answer(200, origin,
                     {{"connected", agent.connected},
                      {"ok", true},
                      {"printer", agent.printer ? printer_json(*agent.printer) : json(nullptr)}});
}

AgentAnswer printers_answer(std::string_view origin, const std::optional<Reply>& reply) {
  const auto* list = reply ? std::get_if<PrinterListReply>(&*reply) : nullptr;
  if (list == nullptr) return json_answer(503, origin, failure_json(kNotReady));
  // The worker answered but could not list, hence 500; connect and print failures use 409 instead.
  if (const auto* failure = std::get_if<Failure>(&list->outcome)) {
    return json_answer(500, origin, failure_json(failure->message));
  }
  json printers = json::array();
  for (const ThermalPrinter& printer : std::get<std::vector<ThermalPrinter>>(list->outcome)) {
    printers.push_back(printer_json(printer));
  }
  return json_answer(200, origin, {{"ok", true}, {"printers", std::move(printers)}});
}

AgentAnswer connect_answer(std::string_view origin, const std::optional<Reply>& reply) {
  const auto* connected = reply ? std::get_if<ConnectedReply>(&*reply) : nullptr;
  if (connected == nullptr) return json_answer(503, origin, failure_json(kNotReady));
  if (const auto* failure = std::get_if<Failure>(&connected->outcome)) {
    return json_answer(409, origin, failure_json(failure->message));
  }
  return json_answer(
      200, origin,
      {{"ok", true}, {"printer", printer_json(std::get<ThermalPrinter>(connected->outcome))}});
}

// Disconnecting cannot leave anything open, so an unanswered job still counts as done.
AgentAnswer done_answer(std::string_view origin, const std::optional<Reply>& reply,
                        bool unanswered_is_success) {
  const auto* done = reply ? std::get_if<DoneReply>(&*reply) : nullptr;
  // Print passes false and gets a 503 here, since an unanswered print may not have reached the
  // paper; disconnect passes true.
  if (done == nullptr) {
    if (unanswered_is_success) return json_answer(200, origin, {{"ok", true}});
    return json_answer(503, origin, failure_json(kNotReady));
  }
  if (done->failure) return json_answer(409, origin, failure_json(done->failure->message));
  return json_answer(200, origin, {{"ok", true}});
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 413:
      return "Content Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    // A status newly used by an answer needs its own case above, or its status line reads
    // "Unknown".
    default:
      return "Unknown";
  }
}

// With exceptions off, bad JSON parses to a discarded value, which is not an object. It and valid
// non-objects such as "[1]" both become {}, so callers can look up members without a type check.
json parse_body(std::string_view body) {
  json parsed = json::parse(body, nullptr, false);
  return parsed.is_object() ? parsed : json::object();
}

std::optional<std::string> string_member(const json& object, const char* name) {
  const auto member = object.find(name);
  // The end check must come before the iterator is dereferenced. A null or a number counts as
  // absent, just like a missing member.
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

}  // namespace

std::optional<AgentAnswer> answer_before_body(const HttpRequest& request,
                                              const OriginPolicy& policy) {
  const std::optional<std::string_view> origin = header_value(request, "origin");
  // Comes before everything else, so a refused origin gets a 403 even for a preflight, and only an
  // accepted origin is echoed below.
  if (!is_origin_allowed(origin, policy)) {
    return json_answer(403, kFallbackOrigin, failure_json("Asal permintaan tidak diizinkan."));
  }
  const std::string_view allow_origin = origin ? *origin : kFallbackOrigin;
  // Answered before the framing is looked at, so a preflight with unreadable framing still gets
  // its 204.
  if (request.method == "OPTIONS") {
    return AgentAnswer{.status = 204, .allow_origin = std::string(allow_origin), .body = {}};
  }
  const std::optional<BodyFraming> framing = body_framing(request);
  if (!framing) return json_answer(400, allow_origin, failure_json("Permintaan tidak valid."));
  // A length of exactly kMaxBodyBytes passes. Chunked bodies declare no total, so their limit is
  // applied while they are decoded.
  if (reads_body(request) && !framing->chunked && framing->length > kMaxBodyBytes) {
    return oversized_body_answer(request);
  }
  return std::nullopt;
}

bool reads_body(const HttpRequest& request) {
  // Must agree with the routes in handle_agent_request that use request.body: a route added there
  // but not here would see an empty body.
  const std::string_view path = target_path(request.target);
  return request.method == "POST" && (path == "/v1/connect" || path == "/v1/print");
}

AgentAnswer oversized_body_answer(const HttpRequest& request) {
  // Echoes the request's origin unchecked, so call it only after is_origin_allowed has accepted
  // that origin.
  return json_answer(413, header_value(request, "origin").value_or(kFallbackOrigin),
                     failure_json("Isi permintaan terlalu besar."));
}

AgentAnswer handle_agent_request(const HttpRequest& request, const OriginPolicy& policy,
                                 const JobRunner& run_job) {
  // Repeated although the listener has already asked, so no job runs for a refused origin when
  // this is called directly.
  if (auto early = answer_before_body(request, policy)) return std::move(*early);
  const std::optional<std::string_view> origin = header_value(request, "origin");
  const std::string_view allow_origin = origin ? *origin : kFallbackOrigin;
  const std::string_view path = target_path(request.target);
  const std::string_view method = request.method;

  if (method == "GET" && path == "/v1/status") {
    return status_answer(allow_origin, run_job(StatusJob{}));
  }
  if (method == "GET" && path == "/v1/printers") {
    return printers_answer(allow_origin, run_job(ListJob{}));
  }
  if (method == "POST" && path == "/v1/connect") {
    return connect_answer(allow_origin, run_job(connect_job_from_body(request.body)));
  }
  if (method == "POST" && path == "/v1/print") {
    return done_answer(allow_origin, run_job(print_job_from_body(request.body)), false);
  }
  if (method == "POST" && path == "/v1/disconnect") {
    return done_answer(allow_origin, run_job(DisconnectJob{}), true);
  }
  // Also reached by a known path with the wrong method, such as GET /v1/print.
  return json_answer(404, allow_origin, failure_json("Layanan cetak tidak ditemukan."));
}

AgentAnswer malformed_request_answer() {
  // No request was parsed, so there is no origin to echo.
  return json_answer(400, kFallbackOrigin, failure_json("Permintaan tidak valid."));
}

std::string serialize_answer(const AgentAnswer& answer) {
  std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " ";
  text += reason_phrase(answer.status);
  text += "\r\n";
  // An absent body drops both Content-Type and Content-Length, as the 204 needs; an empty string
  // would still send both.
  if (answer.body) text += "Content-Type: application/json; charset=utf-8\r\n";
  text += "Access-Control-Allow-Origin: " + answer.allow_origin + "\r\n";
  text +=
      "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
      "Access-Control-Allow-Headers: Content-Type, Access-Control-Request-Private-Network\r\n"
      "Access-Control-Allow-Private-Network: true\r\n"
      "Access-Control-Max-Age: 600\r\n"
      "Cache-Control: no-store\r\n";
  // Counts bytes, not characters, of the already serialized JSON.
  if (answer.body) text += "Content-Length: " + std::to_string(answer.body->size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  if (answer.body) text += *answer.body;
  return text;
}

ConnectJob connect_job_from_body(std::string_view body) {
  // string_member returns a copy, so the temporary JSON object may end with this statement.
  return ConnectJob{string_member(parse_body(body), "printerId")};
}

PrintJob print_job_from_body(std::string_view body) {
  const json object = parse_body(body);
  // A missing id becomes an empty string here, whereas a connect job keeps it absent.
  PrintJob job{.printer_id = string_member(object, "printerId").value_or(""), .data = {}};
  const auto data = object.find("data");
  if (data == object.end() || !data->is_array()) return job;
  job.data.reserve(data->size());
  // The type test must come first, because get throws on a value such as a string.
  for (const json& value : *data) {
    // Non-negative whole numbers parse as unsigned; anything else is not a byte.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > 255) {
      // One bad element drops all data: [27, 64, 256] gives an empty job, not the first two bytes,
      // so no partial receipt is printed.
      return {.printer_id = std::move(job.printer_id), .data = {}};
    }
    job.data.push_back(static_cast<std::uint8_t>(value.get<std::uint64_t>()));
  }
  return job;
}

}  // namespace tavelo::print_agent
