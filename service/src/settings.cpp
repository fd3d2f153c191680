/*
 * Builds the settings from TAVELO_ environment variables and the command line. One table of
 * options drives the environment lookup, the check for known flags and the help text, and `apply`
 * turns an option's text into a checked field. parse_settings applies the environment first and
 * the arguments after it, so a flag overwrites the variable of the same option. The first fault
 * ends the parsing with a message, and no partly filled settings are returned.
 */
#include "settings.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "net_address.hpp"

namespace tavelo {
namespace {

struct Option {
  std::string flag;
  std::string env;
  std::string help;
};

// A new option needs an entry here and a branch in `apply`, which ends in success for a flag it
// has no branch for and would drop the value silently.
const std::vector<Option>& options() {
  static const std::vector<Option> list = {
      {"--api-port", "TAVELO_API_PORT",
       "API origin port on 127.0.0.1: REST at the root, sign-in under /auth (default 8780; 0 "
       "picks a free port)"},
      {"--web-port", "TAVELO_WEB_PORT",
       "web edition port on 127.0.0.1: the client at /, REST under /api, sign-in under /auth "
       "(default 8781; 0 picks a free port)"},
      {"--data-dir", "TAVELO_DATA_DIR",
       "directory for the SQLite database and uploaded images, created if missing (default "
       ".data)"},
      {"--database", "TAVELO_DATABASE",
       "postgresql://user@host:port/name URL of a PostgreSQL database to use instead of the "
       "SQLite file in the data directory (default: that file); a password goes in the "
       "environment variable or in libpq's PGPASSFILE, never in the flag"},
      {"--web-root", "TAVELO_WEB_ROOT",
       "built client served by the web edition origin (default frontend/dist)"},
      {"--allowed-origins", "TAVELO_ALLOWED_ORIGINS",
       "comma-separated origins allowed to call with credentials (default "
       "tavelo-app://localhost,http://127.0.0.1:8781,http://localhost:8781)"},
      {"--trusted-proxies", "TAVELO_TRUSTED_PROXIES",
       "comma-separated addresses of reverse proxies whose X-Forwarded-For names the client "
       "(default none: the connection's own peer is the client)"},
      {"--dev-sign-in", "TAVELO_DEV_SIGN_IN",
       "1 turns on the loopback development sign-in page standing in for Google (default 0)"},
      {"--google-client-id", "TAVELO_GOOGLE_CLIENT_ID",
       "OAuth client id of the service at Google; with its secret, turns on Google sign-in"},
      {"--google-client-secret-file", "TAVELO_GOOGLE_CLIENT_SECRET_FILE",
       "file holding that client's secret (or give the secret itself in "
       "TAVELO_GOOGLE_CLIENT_SECRET)"},
      {"--google-token-url", "TAVELO_GOOGLE_TOKEN_URL",
       "Google's token endpoint (default https://oauth2.googleapis.com/token)"},
      {"--ai-test-provider", "TAVELO_AI_TEST_PROVIDER",
       "tests only: the loopback address:port of a fake AI provider that chat calls may reach "
       "(default none: only public addresses)"},
      {"--ai-test-ca", "TAVELO_AI_TEST_CA",
       "tests only: PEM certificate trusted for the fake AI provider, used only with "
       "--ai-test-provider"},
      {"--ai-connect-timeout", "TAVELO_AI_CONNECT_TIMEOUT",
       "seconds to connect to an AI provider (default 10)"},
      {"--ai-first-byte-timeout", "TAVELO_AI_FIRST_BYTE_TIMEOUT",
       "seconds an AI provider may stay silent (default 45)"},
      {"--ai-answer-timeout", "TAVELO_AI_ANSWER_TIMEOUT",
       "seconds for a whole AI answer (default 85)"},
  };
  return list;
}

// The whole text must be digits: "80a" leaves `ptr` short of `end`, "-1" and " 80" fail at once,
// and 65536 is over the limit. 0 passes, as it asks for a free port.
std::expected<std::uint16_t, std::string> parse_port(const std::string& name,
                                                     const std::string& text) {
  unsigned value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value > 65535) {
    return std::unexpected(name + ": not a port number: " + text);
  }
  return static_cast<std::uint16_t>(value);
}

// An empty text counts as off, so a variable set to nothing is no error. The words are matched in
// lower case only.
std::expected<bool, std::string> parse_switch(const std::string& name, const std::string& text) {
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  if (text == "0" || text == "false" || text == "no" || text == "off" || text.empty()) return false;
  return std::unexpected(name + ": expected 1 or 0, got " + text);
}

// Trims blanks around each item and slashes at its end, because a browser's Origin header carries
// no trailing slash. "a/ , ,b" gives "a" and "b"; the blank item is dropped.
std::vector<std::string> split_origins(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Without a further comma, `comma` becomes the size and `start` one more than that, which ends
  // the loop. A trailing comma gives one last round with an empty item, which is skipped.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    auto item = text.substr(start, comma - start);
    auto first = item.find_first_not_of(" \t");
    auto last = item.find_last_not_of(" \t/");
    if (first != std::string::npos && last != std::string::npos && last >= first) {
      out.push_back(item.substr(first, last - first + 1));
    }
    start = comma + 1;
  }
  return out;
}

// Comma-separated IPv4 or IPv6 addresses, each in its canonical spelling.
std::expected<std::vector<std::string>, std::string> numeric_addresses(const std::string& text) {
  std::vector<std::string> out;
  // One bad item rejects the whole list, and an empty text gives an empty list.
  for (const auto& item : split_origins(text)) {
    auto address = canonical_address(item);
    if (!address) return std::unexpected("not an IP address: " + item);
    out.push_back(*address);
  }
  return out;
}

// The whole file, without surrounding white space; an error when unreadable or empty.
std::expected<std::string, std::string> read_secret_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::unexpected("cannot read " + path);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A newline at the end of the file would otherwise become part of the secret. A file of white
  // space alone counts as empty.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::unexpected(path + " is empty");
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `text` with its %XX escapes decoded, as libpq decodes a URL's parts before reading them.
std::string percent_decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned value = 0;
    // Both digits must lie inside the text and both must be hex: "%70" gives "p", while "%7" at
    // the end and "%7z" stay as written.
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr ==
            text.data() + i + 3) {
      out.push_back(static_cast<char>(value));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Whether a postgresql:// URL names a password, in its user part or as a parameter, whose name
// counts as libpq reads it: "%70assword" is "password".
bool url_has_password(const std::string& url) {
  // The caller has checked the scheme, so "://" is there to be found.
  auto rest = url.substr(url.find("://") + 3);
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  // The last @ ends the user part, and only a colon before it starts a password: "user:pw@host"
  // has one, while the colon in "user@host:5432" belongs to the port.
  auto at = authority.rfind('@');
  if (at != std::string::npos && authority.substr(0, at).find(':') != std::string::npos) {
    return true;
  }
  auto query = rest.find('?');
  if (query == std::string::npos) return false;
  std::string_view params(rest);
  params.remove_prefix(query + 1);
  while (!params.empty()) {
    auto parameter = params.substr(0, params.find('&'));
    // Removes the parameter with its &. The last one has none, so the count is capped: for "a=1",
    // min(3, 4) removes 3, as remove_prefix must not go past the end.
    params.remove_prefix(std::min(params.size(), parameter.size() + 1));
    // Split at = before decoding, so that an escaped = inside a name is not taken for the
    // separator.
    auto name = percent_decoded(parameter.substr(0, parameter.find('=')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (name == "password") return true;
  }
  return false;
}

// The URL itself never goes into a message: it may hold a password.
std::expected<void, std::string> check_database_url(const std::string& url, bool from_flag) {
  // An empty value is accepted and stored, so `--database=` clears a URL taken from the
  // environment.
  if (url.empty()) return {};
  if (!url.starts_with("postgresql://") && !url.starts_with("postgres://")) {
    return std::unexpected("expected a postgresql:// URL");
  }
  if (from_flag && url_has_password(url)) {
    return std::unexpected(
        "a password in the URL would show in the process list; give the URL in "
        "TAVELO_DATABASE or the password in a PGPASSFILE instead");
  }
  return {};
}

// Each branch checks before it assigns, so a refused value leaves its field as it was, and the
// message names the flag. Variables come through here under their option's flag too; `from_flag`
// matters only to the database URL.
std::expected<void, std::string> apply(Settings& s, const std::string& flag,
                                       const std::string& value, bool from_flag) {
  if (flag == "--api-port" || flag == "--web-port") {
    auto port = parse_port(flag, value);
    if (!port) return std::unexpected(port.error());
    (flag == "--api-port" ? s.api_port : s.web_port) = *port;
  } else if (flag == "--data-dir") {
    if (value.empty()) return std::unexpected("--data-dir: empty path");
    s.data_dir = value;
  } else if (flag == "--database") {
    if (auto checked = check_database_url(value, from_flag); !checked) {
      return std::unexpected(flag + ": " + checked.error());
    }
    s.database_url = value;
  } else if (flag == "--web-root") {
    if (value.empty()) return std::unexpected("--web-root: empty path");
    s.web_root = value;
  } else if (flag == "--allowed-origins") {
    // Replaces the whole list, defaults included, and does not add to it.
    s.allowed_origins = split_origins(value);
  } else if (flag == "--trusted-proxies") {
    auto proxies = numeric_addresses(value);
    if (!proxies) return std::unexpected(flag + ": " + proxies.error());
    s.trusted_proxies = std::move(*proxies);
  } else if (flag == "--ai-test-provider") {
    s.ai_test_provider = value;
  } else if (flag == "--ai-test-ca") {
    s.ai_test_ca = value;
  } else if (flag == "--ai-connect-timeout" || flag == "--ai-first-byte-timeout" ||
             flag == "--ai-answer-timeout") {
    // parse_port serves here as a reader of whole numbers, and its message about ports is replaced
    // by one about seconds. 1 and 600 pass; 0 and 601 do not.
    auto seconds = parse_port(flag, value);
    if (!seconds || *seconds == 0 || *seconds > 600) {
      return std::unexpected(flag + ": expected seconds from 1 to 600, got " + value);
    }
    (flag == "--ai-connect-timeout"      ? s.ai_connect_timeout
     : flag == "--ai-first-byte-timeout" ? s.ai_first_byte_timeout
                                         : s.ai_answer_timeout) = *seconds;
  } else if (flag == "--dev-sign-in") {
    auto on = parse_switch(flag, value);
    if (!on) return std::unexpected(on.error());
    s.dev_sign_in = *on;
  } else if (flag == "--google-client-id") {
    s.google_client_id = value;
  } else if (flag == "--google-client-secret-file") {
    // The file is read while the settings are parsed, so an unreadable one stops the start at
    // once.
    auto secret = read_secret_file(value);
    if (!secret) return std::unexpected(flag + ": " + secret.error());
    s.google_client_secret = *secret;
  } else if (flag == "--google-token-url") {
    if (!value.starts_with("https://") && !value.starts_with("http://127.0.0.1:")) {
      return std::unexpected(flag + ": expected an https address");
    }
    s.google_token_url = value;
  }
  return {};
}

const Option* find_flag(const std::string& flag) {
  for (const auto& option : options()) {
    if (option.flag == flag) return &option;
  }
  return nullptr;
}

}  // namespace

Environment process_environment() {
  Environment env;
  // `environ` ends with a null pointer and can itself be null once the environment has been
  // cleared.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text(*entry);
    if (!text.starts_with("TAVELO_")) continue;
    // Only the first = separates name and value, since a value such as a database URL may contain
    // more.
    auto eq = text.find('=');
    if (eq != std::string::npos) env.emplace_back(text.substr(0, eq), text.substr(eq + 1));
  }
  return env;
}

std::expected<Settings, std::string> parse_settings(const std::vector<std::string>& args,
                                                    const Environment& env) {
  Settings settings;
  // Going by the table makes the order of application fixed, whatever the order of the
  // environment. A TAVELO_ variable that no option names is passed over, unlike an unknown flag,
  // which is an error.
  for (const auto& option : options()) {
    for (const auto& [name, value] : env) {
      if (name != option.env) continue;
      if (auto applied = apply(settings, option.flag, value, false); !applied) {
        return std::unexpected(option.env + ": " + applied.error());
      }
    }
  }
  // Read after the table, so the secret given directly wins over the variable naming a secret
  // file; a --google-client-secret-file flag comes later still and wins over both.
  for (const auto& [name, value] : env) {
    if (name == "TAVELO_GOOGLE_CLIENT_SECRET") settings.google_client_secret = value;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& arg = args[i];
    // The loop goes on after --help, so a fault in a later argument is still reported in place of
    // the help.
    if (arg == "--help" || arg == "-h") {
      settings.show_help = true;
      continue;
    }
    auto eq = arg.find('=');
    std::string flag = eq == std::string::npos ? arg : arg.substr(0, eq);
    if (find_flag(flag) == nullptr) return std::unexpected("unknown option: " + arg);
    std::optional<std::string> value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (flag == "--dev-sign-in") {
      value = "1";
    } else if (i + 1 < args.size()) {
      // The next argument is the value even when it starts with dashes; moving `i` keeps it from
      // being read again as a flag.
      value = args[++i];
    } else {
      return std::unexpected(flag + ": missing value");
    }
    if (auto applied = apply(settings, flag, *value, true); !applied) {
      return std::unexpected(applied.error());
    }
  }
  return settings;
}

std::string settings_help() {
  std::string text =
      "Usage: tavelo-service [options]\n\n"
      "Serves the Tavelo REST and sign-in service on two loopback origins and prints\n"
      "`tavelo-service listening api=<url> web=<url>` once both listen.\n\n"
      "Options (each also read from the environment variable named beside it; flags win):\n";
  for (const auto& option : options()) {
    text += "  " + option.flag + " <value>  [" + option.env + "]\n      " + option.help + "\n";
  }
  text += "  --help\n      this text\n";
  return text;
}

}  // namespace tavelo
