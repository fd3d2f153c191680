// Feeds arbitrary bytes through the agent's request handling the way the listener does:
// head, early answer, body (by length or in chunks), route, answer text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "agent_routes.hpp"
#include "chunked_body.hpp"

namespace {

using namespace tavelo::print_agent;

// Answers like a worker would, shaped by the job so every answer path is reachable.
std::optional<Reply> answer_job(const Operation& operation) {
  // The name ends in a two-byte UTF-8 character, so the JSON answers also carry text outside
  // ASCII.
  const ThermalPrinter printer{
      .id = "/dev/rfcomm0", .name = "P\xC3\xA9", .connection = "Bluetooth"};
  struct Visitor {
    const ThermalPrinter& printer;
    std::optional<Reply> operator()(const ListJob&) const {
      return PrinterListReply{std::vector<ThermalPrinter>{printer}};
    }
    std::optional<Reply> operator()(const ConnectJob& job) const {
      // The id picks the answer: none leaves the job unanswered (503), an empty one fails (409),
      // any other connects (200).
      if (!job.printer_id) return std::nullopt;
      if (job.printer_id->empty()) return ConnectedReply{Failure{"x"}};
      return ConnectedReply{ThermalPrinter{*job.printer_id, *job.printer_id, "Bluetooth"}};
    }
    std::optional<Reply> operator()(const PrintJob& job) const {
      if (job.data.empty()) return DoneReply{Failure{job.printer_id}};
      return DoneReply{};
    }
    // An unanswered disconnect still ends in a 200, the one route where a missing reply counts as
    // success.
    std::optional<Reply> operator()(const DisconnectJob&) const { return std::nullopt; }
    std::optional<Reply> operator()(const StatusJob&) const {
      return StatusReply{{.ok = true, .connected = true, .printer = printer}};
    }
  };
  return std::visit(Visitor{printer}, operation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the environment is read on the first input only and later inputs share the policy.
  static const OriginPolicy policy = origin_policy_from_environment();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t head_end = input.find("\r\n\r\n");
  // Without a blank line `head_end` is npos and substr takes the whole input, so unterminated
  // heads are parsed too.
  std::optional<HttpRequest> request = parse_request_head(input.substr(0, head_end));
  if (!request) {
    (void)serialize_answer(malformed_request_answer());
    return 0;
  }
  if (auto early = answer_before_body(*request, policy)) {
    (void)serialize_answer(*early);
    return 0;
  }
  // The npos check must come first: npos + 4 wraps round to 3 and would take a body from inside
  // the head.
  if (head_end != std::string_view::npos && reads_body(*request)) {
    const std::string_view rest = input.substr(head_end + 4);
    const BodyFraming framing = body_framing(*request).value_or(BodyFraming{});
    if (framing.chunked) {
      ChunkedBody chunked(kMaxBodyBytes);
      // The whole rest goes in as one piece. Only too_large ends the run here; malformed or
      // unfinished chunks go on with what was decoded.
      const ChunkedBody::Status status = chunked.feed(rest);
      if (status == ChunkedBody::Status::too_large) {
        (void)serialize_answer(oversized_body_answer(*request));
        return 0;
      }
      request->body = chunked.body();
    } else {
      // substr clips to the bytes present, so a declared length of 100 with 5 bytes left gives a
      // 5-byte body.
      request->body = std::string(rest.substr(0, framing.length));
    }
  }
  (void)expects_continue(*request);
  (void)serialize_answer(handle_agent_request(*request, policy, answer_job));
  return 0;
}
