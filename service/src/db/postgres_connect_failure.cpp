#include "db/postgres_connect_failure.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace tavelo::db {
namespace {

struct OptionsCloser {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

// Parts of a URL that can be shown: made only of what host names, socket directories and
// database names are made of. A piece holding "@" or ":" comes from a URL split in the wrong
// place and may be part of its password.
bool plain(std::string_view part, std::string_view allowed) {
  return !part.empty() && part.size() <= 255 && std::all_of(part.begin(), part.end(), [&](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           allowed.find(ch) != std::string_view::npos;
  });
}

// "host H, port P, database D", with the parts that are plain; nullopt when the URL does not
// parse.
std::optional<std::string> shown_parts(const std::string& url) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, OptionsCloser> options(PQconninfoParse(url.c_str(), &error));
  // The parser's message quotes the URL.
  PQfreemem(error);
  if (!options) return std::nullopt;
  std::string parts;
  auto add = [&](const char* label, const char* value) {
    if (value == nullptr) return;
    parts += (parts.empty() ? "" : ", ") + std::string(label) + " " + value;
  };
  for (auto* option = options.get(); option->keyword != nullptr; ++option) {
    std::string_view keyword(option->keyword);
    const char* value = option->val;
    if (value == nullptr) continue;
    if (keyword == "host" && plain(value, ".-_/,")) add("host", value);
    if (keyword == "port" && plain(value, ",") &&
        std::string_view(value).find_first_not_of("0123456789,") == std::string_view::npos) {
      add("port", value);
    }
    if (keyword == "dbname" && plain(value, ".-_")) add("database", value);
  }
  return parts;
}

// The failure's kind, from libpq's text, which is matched but never shown.
const char* reason(std::string_view message) {
  static constexpr std::pair<const char*, const char*> kReasons[] = {
      {"password authentication failed", "the server refused the user name or password"},
      {"no password supplied", "the server asks for a password and none was given"},
      {"does not exist", "the database or the user does not exist"},
      {"could not translate host name", "the host name could not be resolved"},
      {"Connection refused", "nothing listens at that host and port"},
      {"No such file or directory", "no server socket in that directory"},
      {"timeout expired", "the server did not answer in time"},
      {"too many clients", "the server has no connection left"},
      {"is not permitted to log in", "the user may not sign in"},
      {"pg_hba.conf", "the server does not accept this user, database or address"},
      {"SSL", "the encrypted connection could not be made"},
  };
  for (const auto& [needle, text] : kReasons) {
    if (message.find(needle) != std::string_view::npos) return text;
  }
  return "the server could not be reached or refused the connection";
}

}  // namespace

std::string connect_failure(const std::string& url, std::string_view message) {
  auto parts = shown_parts(url);
  if (!parts) {
    return "PostgreSQL: the database URL is malformed (it is not shown: it may hold a password)";
  }
  std::string where = parts->empty() ? "" : " (" + *parts + ")";
  return "PostgreSQL: cannot connect to the database" + where + ": " + reason(message);
}

}  // namespace tavelo::db
