/*
 * Registers handlers on the api and web servers and turns what they return into HTTP responses. A
 * handler yields a Result, either a Reply or an HttpError; adapt calls it, converts standard
 * exceptions to a 500, and passes the outcome to write_reply or write_error. The Reply factories
 * and write_reply depend on each other: which fields a factory fills decides how the body is sent.
 */
#include "http/router.hpp"

#include <iostream>

#include "http/cookie_header.hpp"

namespace tavelo::http {
namespace {

constexpr const char* kInternalText = "Terjadi kesalahan pada server. Silakan coba lagi.";

void add(httplib::Server& server, Method method, const std::string& pattern,
         httplib::Server::Handler handler) {
  switch (method) {
    case Method::get:
      server.Get(pattern, std::move(handler));
      break;
    case Method::post:
      server.Post(pattern, std::move(handler));
      break;
    case Method::patch:
      server.Patch(pattern, std::move(handler));
      break;
    case Method::put:
      server.Put(pattern, std::move(handler));
      break;
    case Method::del:
      server.Delete(pattern, std::move(handler));
      break;
  }
}

httplib::Server::Handler adapt(Origin origin, Handler handler) {
  return
      [origin, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        Result result;
        try {
          // Records which server took the request, so one handler can serve both and still tell
          // them apart.
          result = handler(Request{req, origin});
        } catch (const std::exception& e) {
          result = std::unexpected(HttpError::internal(std::string("unhandled: ") + e.what()));
        }
        if (result) {
          write_reply(res, *result);
        } else {
          write_error(res, result.error());
        }
      };
}

std::string error_code(int status) {
  switch (status) {
    case 400:
      return "INVALID_REQUEST";
    case 401:
      return "UNAUTHORIZED";
    case 403:
      return "FORBIDDEN";
    case 404:
      return "NOT_FOUND";
    case 413:
      return "PAYLOAD_TOO_LARGE";
    case 429:
      return "TOO_MANY_REQUESTS";
    default:
      // Statuses without a name of their own fall into two groups: 503 gives
      // INTERNAL_SERVER_ERROR, 409 gives REQUEST_FAILED.
      return status >= 500 ? "INTERNAL_SERVER_ERROR" : "REQUEST_FAILED";
  }
}

}  // namespace

HttpError HttpError::internal(std::string detail) {
  // The detail goes to the service's error output only; the client gets the fixed text.
  std::cerr << "tavelo-service: " << detail << '\n';
  return {500, kInternalText, {}};
}

// Sets no content type, because write_reply serializes `body` only when the type is empty.
Reply Reply::json(Json body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

Reply Reply::redirect(std::string location) {
  Reply reply;
  reply.status = 302;
  // A non-empty type makes write_reply send `raw` and not a JSON body.
  reply.content_type = "text/plain; charset=utf-8";
  reply.headers.emplace_back("Location", std::move(location));
  return reply;
}

Reply Reply::html(std::string page) {
  Reply reply;
  reply.content_type = "text/html; charset=utf-8";
  reply.raw = std::move(page);
  return reply;
}

Reply Reply::streamed(std::string content_type, httplib::ContentProviderWithoutLength stream) {
  Reply reply;
  reply.content_type = std::move(content_type);
  reply.stream = std::move(stream);
  return reply;
}

std::string Request::path_param(std::size_t i) const {
  // Index 0 is the whole matched path and groups start at 1: for "/products/42" index 1 is "42",
  // and the "/api" prefix on the web server does not shift it. An index past the end gives an
  // empty string.
  return i < raw.matches.size() ? raw.matches[i].str() : std::string{};
}

std::optional<std::string> Request::header(const std::string& name) const {
  // Checked first so that a missing header differs from one that is present but empty.
  if (!raw.has_header(name.c_str())) return std::nullopt;
  return raw.get_header_value(name.c_str());
}

std::optional<std::string> Request::query(const std::string& name) const {
  if (!raw.has_param(name.c_str())) return std::nullopt;
  return raw.get_param_value(name.c_str());
}

std::optional<std::string> Request::cookie(const std::string& name) const {
  // A request may carry several Cookie headers; they are searched in order and the first match
  // wins.
  auto count = raw.get_header_value_count("Cookie");
  for (std::size_t n = 0; n < count; ++n) {
    if (auto value = cookie_value(raw.get_header_value("Cookie", n), name)) return value;
  }
  return std::nullopt;
}

Router::Router(httplib::Server& api, httplib::Server& web) : api_(api), web_(web) {}

void Router::rest(Method method, const std::string& pattern, Handler handler) {
  // The first registration copies the handler and the second moves it, so their order matters.
  // "/products" is served as "/products" on the api server and "/api/products" on the web server.
  add(api_, method, pattern, adapt(Origin::api, handler));
  add(web_, method, "/api" + pattern, adapt(Origin::web, std::move(handler)));
}

void Router::auth(Method method, const std::string& pattern, Handler handler) {
  // The sign-in client reads `message` and `code`; every failure here carries both.
  Handler coded = [handler = std::move(handler)](const Request& req) -> Result {
    auto result = handler(req);
    // A code chosen by the handler is kept; only an empty one is derived from the status. That
    // also makes write_error add `message`, which it does only when there is a code.
    if (!result && result.error().code.empty())
      result.error().code = error_code(result.error().status);
    return result;
  };
  add(api_, method, "/auth" + pattern, adapt(Origin::api, coded));
  add(web_, method, "/auth" + pattern, adapt(Origin::web, std::move(coded)));
}

void Router::on(Origin origin, Method method, const std::string& pattern, Handler handler) {
  add(origin == Origin::api ? api_ : web_, method, pattern, adapt(origin, std::move(handler)));
}

void write_error(httplib::Response& res, const HttpError& error) {
  Json body = {{"error", error.message}};
  if (!error.code.empty()) {
    body["message"] = error.message;
    body["code"] = error.code;
  }
  res.status = error.status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void write_reply(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  // Response headers are a multimap, so emplace keeps repeated names, such as several Set-Cookie
  // lines.
  for (const auto& [name, value] : reply.headers) res.headers.emplace(name, value);
  // The stream is tested first because a streamed reply has a content type too and would otherwise
  // be sent as `raw`.
  if (reply.stream) {
    res.set_chunked_content_provider(reply.content_type, reply.stream);
  } else if (!reply.content_type.empty()) {
    res.set_content(reply.raw, reply.content_type.c_str());
  } else {
    // With `replace`, invalid UTF-8 in stored text becomes the replacement character. The default
    // would throw, and adapt calls this function outside its try block.
    res.set_content(reply.body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
  }
}

}  // namespace tavelo::http
