/*
 * Makes a single POST to a provider and streams the body of a 2xx answer to the sink. The host is
 * resolved and checked first, and the client is then pinned to that address. Callbacks running
 * inside the send record the status, the last activity and the reason for a stop; after the send,
 * these decide the result in a fixed order.
 */
#include "ai/provider_client.hpp"

#include <httplib.h>

namespace tavelo::ai {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxErrorBody = 16 * 1024;
constexpr std::size_t kMaxAnswerBody = 4 * 1024 * 1024;

ChatFailure refusal_failure(HostRefusal refusal) {
  if (refusal == HostRefusal::unresolvable) return {503, {}};
  return {400, "invalid_base_url"};
}

}  // namespace

std::optional<ChatFailure> call_provider(const OutboundSettings& settings, const BaseUrl& url,
                                         const ProviderRequest& request, const BodySink& sink) {
  auto addresses = resolve_public_host(url.host, url.port, settings.allowance);
  if (!addresses) return refusal_failure(addresses.error());
  const auto& address = addresses->front();

  httplib::SSLClient client(url.host, url.port);
  // The connection goes to the address checked above; the name still serves for SNI and the
  // certificate check.
  client.set_hostname_addr_map({{url.host, address.text()}});
  client.enable_server_certificate_verification(true);
  if (!settings.extra_ca_file.empty()) client.set_ca_cert_path(settings.extra_ca_file);
  // A redirect could name a host that never went through the address check, so it is left as a 3xx
  // status and mapped below.
  client.set_follow_location(false);
  client.set_keep_alive(false);
  client.set_connection_timeout(settings.connect_timeout);
  // This limits each single wait for bytes, not the whole answer, which is why a separate deadline
  // is kept.
  client.set_read_timeout(settings.first_byte_timeout);
  client.set_write_timeout(settings.connect_timeout);

  const auto deadline = Clock::now() + settings.answer_timeout;
  auto last_activity = Clock::now();
  int status = 0;
  bool timed_out = false;
  bool sink_stopped = false;
  std::size_t received = 0;
  std::string error_body;

  httplib::Request req;
  req.method = "POST";
  req.path = url.path + request.path;
  for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
  req.headers.emplace("Content-Type", "application/json");
  req.body = request.body;
  req.response_handler = [&](const httplib::Response& res) {
    // The handler runs before the first piece of the body, so the receiver can already tell an
    // answer from an error.
    status = res.status;
    last_activity = Clock::now();
    return true;
  };
  req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
    last_activity = Clock::now();
    if (last_activity > deadline) {
      timed_out = true;
      return false;
    }
    if (status < 200 || status > 299) {
      // Each piece is cut to the limit and added only while the text is below it, so the text
      // stays under 32 KiB. Later pieces are read but not kept.
      if (error_body.size() < kMaxErrorBody) error_body.append(data, std::min(size, kMaxErrorBody));
      return true;
    }
    received += size;
    // The piece that crosses the limit is dropped whole, and the call still ends as a success.
    if (received > kMaxAnswerBody) {
      sink_stopped = true;  // what arrived so far is kept; the rest is never read
      return false;
    }
    if (!sink(std::string_view(data, size))) {
      sink_stopped = true;
      return false;
    }
    return true;
  };

  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  bool sent = client.send(req, res, error);
  // A receiver that answers false makes the send itself fail, so these two flags are read first;
  // otherwise a deliberate stop would be reported as a broken connection.
  if (timed_out) return ChatFailure{504, {}};
  if (sink_stopped) return std::nullopt;
  if (status >= 300 && status <= 399) return ChatFailure{502, "provider_redirect"};
  // The status is judged before the transport error, so a provider's refusal keeps its meaning
  // even when its body broke off.
  if (status != 0 && (status < 200 || status > 299)) return provider_failure(status, error_body);
  if (!sent || error != httplib::Error::Success) {
    // A read that failed after the provider stayed silent for the whole limit timed out; a
    // sooner failure is a broken connection.
    bool silent = Clock::now() - last_activity >= settings.first_byte_timeout;
    if (error == httplib::Error::Read && silent) return ChatFailure{504, {}};
    return ChatFailure{502, {}};
  }
  return std::nullopt;
}

}  // namespace tavelo::ai
