#pragma once

#include <httplib.h>

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo::http {

using Json = nlohmann::json;

// Which listener a request arrived on.
enum class Origin { api, web };

// A failure answer: status and the Indonesian text shown to the user. `code` is set for the
// sign-in endpoints, whose client also reads `message` and `code`.
struct HttpError {
  int status = 500;
  std::string message;
  std::string code;

  // A failure of the service itself; the detail goes to the log, never to the client.
  static HttpError internal(std::string detail);
  static HttpError bad_request(std::string message) { return {400, std::move(message), {}}; }
  static HttpError not_found(std::string message) { return {404, std::move(message), {}}; }
};

struct Reply {
  int status = 200;
  Json body;                 // sent as JSON unless `content_type` is set
  std::string content_type;  // non-JSON answers: `raw` is sent with this type
  std::string raw;
  std::vector<std::pair<std::string, std::string>> headers;
  // Set for answers written piece by piece after the handler returned (sent chunked with
  // `content_type`); it runs on the connection's thread and must own what it uses.
  httplib::ContentProviderWithoutLength stream;

  static Reply json(Json body, int status = 200);
  static Reply redirect(std::string location);
  static Reply html(std::string page);
  static Reply streamed(std::string content_type, httplib::ContentProviderWithoutLength stream);
};

using Result = std::expected<Reply, HttpError>;

struct Request {
  const httplib::Request& raw;
  Origin origin;

  // Capture group `i` (1-based) of the route's pattern.
  std::string path_param(std::size_t i) const;
  std::optional<std::string> header(const std::string& name) const;
  std::optional<std::string> query(const std::string& name) const;
  std::optional<std::string> cookie(const std::string& name) const;
};

using Handler = std::function<Result(const Request&)>;

enum class Method { get, post, patch, put, del };

// Registers each route once and serves it on both origins: `rest` at the API root and under
// "/api" on the web edition; `auth` under "/auth" on both. Patterns are ECMAScript regular
// expressions matched against the whole path; capture groups become path parameters.
class Router {
 public:
  Router(httplib::Server& api, httplib::Server& web);

  void rest(Method method, const std::string& pattern, Handler handler);
  void auth(Method method, const std::string& pattern, Handler handler);
  void on(Origin origin, Method method, const std::string& pattern, Handler handler);

 private:
  httplib::Server& api_;
  httplib::Server& web_;
};

void write_error(httplib::Response& res, const HttpError& error);
void write_reply(httplib::Response& res, const Reply& reply);

}  // namespace tavelo::http
