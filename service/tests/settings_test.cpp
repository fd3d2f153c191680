#include "settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavelo {
namespace {

TEST(Settings, DefaultsEnvironmentAndFlags) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Environment env;
    std::uint16_t api_port;
    std::uint16_t web_port;
    std::string data_dir;
    std::vector<std::string> origins;
    bool dev_sign_in;
  };
  const std::vector<std::string> default_origins = {
      "tavelo-app://localhost", "http://127.0.0.1:8781", "http://localhost:8781"};
  const std::vector<Case> cases = {
      {"defaults", {}, {}, 8780, 8781, ".data", default_origins, false},
      {"environment",
       {},
       {{"TAVELO_API_PORT", "0"}, {"TAVELO_DATA_DIR", "/tmp/x"}, {"TAVELO_DEV_SIGN_IN", "1"}},
       0,
       8781,
       "/tmp/x",
       default_origins,
       true},
      {"flags win over environment",
       {"--api-port", "9000", "--web-port=9001", "--dev-sign-in"},
       {{"TAVELO_API_PORT", "1234"}},
       9000,
       9001,
       ".data",
       default_origins,
       true},
      {"origins are split and trimmed",
       {"--allowed-origins", " tavelo-app://localhost , http://a.test/ ,,"},
       {},
       8780,
       8781,
       ".data",
       {"tavelo-app://localhost", "http://a.test"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = parse_settings(c.args, c.env);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->api_port, c.api_port);
    EXPECT_EQ(s->web_port, c.web_port);
    EXPECT_EQ(s->data_dir.string(), c.data_dir);
    EXPECT_EQ(s->allowed_origins, c.origins);
    EXPECT_EQ(s->dev_sign_in, c.dev_sign_in);
  }
}

TEST(Settings, RefusesBadInput) {
  struct Case {
    std::vector<std::string> args;
    Environment env;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"--api-port", "70000"}, {}, "--api-port: not a port number: 70000"},
      {{"--web-port", "12ab"}, {}, "--web-port: not a port number: 12ab"},
      {{"--api-port"}, {}, "--api-port: missing value"},
      {{"--unknown"}, {}, "unknown option: --unknown"},
      {{}, {{"TAVELO_WEB_PORT", "-1"}}, "TAVELO_WEB_PORT: --web-port: not a port number: -1"},
      {{"--dev-sign-in=maybe"}, {}, "--dev-sign-in: expected 1 or 0, got maybe"},
      {{"--google-client-secret-file", "/nonexistent/secret"},
       {},
       "--google-client-secret-file: cannot read /nonexistent/secret"},
      {{"--google-token-url", "http://oauth2.example/token"},
       {},
       "--google-token-url: expected an https address"},
      {{"--trusted-proxies", "10.0.0.1,proxy.example"},
       {},
       "--trusted-proxies: not an IP address: proxy.example"},
      {{},
       {{"TAVELO_TRUSTED_PROXIES", "10.0.0.300"}},
       "TAVELO_TRUSTED_PROXIES: --trusted-proxies: not an IP address: 10.0.0.300"},
  };
  for (const auto& [args, env, reason] : cases) {
    auto parsed = parse_settings(args, env);
    ASSERT_FALSE(parsed) << reason;
    EXPECT_EQ(parsed.error(), reason);
  }
}

TEST(Settings, TrustedProxiesAreNumericAddressesInOneSpelling) {
  auto none = parse_settings({}, {});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->trusted_proxies.empty());
  auto flag = parse_settings({"--trusted-proxies", " 10.0.0.2, ::FFFF:192.0.2.1 ,0:0::1"}, {});
  ASSERT_TRUE(flag) << flag.error();
  EXPECT_EQ(flag->trusted_proxies, (std::vector<std::string>{"10.0.0.2", "192.0.2.1", "::1"}));
  auto env = parse_settings({}, {{"TAVELO_TRUSTED_PROXIES", "172.16.0.9"}});
  ASSERT_TRUE(env) << env.error();
  EXPECT_EQ(env->trusted_proxies, std::vector<std::string>{"172.16.0.9"});
}

TEST(Settings, GoogleClientFromTheEnvironmentOrAFile) {
  const auto file = std::filesystem::temp_directory_path() / "tavelo-settings-google-secret";
  std::ofstream(file) << "  from-file \n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Environment env;
    std::string id;
    std::string secret;
    std::string token_url;
  };
  const std::vector<Case> cases = {
      {"none", {}, {}, "", "", "https://oauth2.googleapis.com/token"},
      {"environment",
       {},
       {{"TAVELO_GOOGLE_CLIENT_ID", "id-1"}, {"TAVELO_GOOGLE_CLIENT_SECRET", "from-env"}},
       "id-1",
       "from-env",
       "https://oauth2.googleapis.com/token"},
      {"file by flag, endpoint on loopback",
       {"--google-client-id=id-2", "--google-client-secret-file", file.string(),
        "--google-token-url", "http://127.0.0.1:9/token"},
       {},
       "id-2",
       "from-file",
       "http://127.0.0.1:9/token"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = parse_settings(c.args, c.env);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->google_client_id, c.id);
    EXPECT_EQ(s->google_client_secret, c.secret);
    EXPECT_EQ(s->google_token_url, c.token_url);
  }
  std::filesystem::remove(file);
  EXPECT_EQ(settings_help().find("from-"), std::string::npos);
}

TEST(Settings, DatabaseUrlWithItsPasswordOnlyFromTheEnvironment) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    Environment env;
    std::string url;  // empty: the SQLite file
  };
  const std::vector<Case> cases = {
      {"SQLite by default", {}, {}, ""},
      {"empty variable keeps SQLite", {}, {{"TAVELO_DATABASE", ""}}, ""},
      {"flag without password",
       {"--database", "postgresql://kasir@db.toko.test:5433/tavelo"},
       {},
       "postgresql://kasir@db.toko.test:5433/tavelo"},
      {"short scheme",
       {"--database=postgres://db.toko.test/tavelo"},
       {},
       "postgres://db.toko.test/tavelo"},
      {"password from the environment",
       {},
       {{"TAVELO_DATABASE", "postgresql://kasir:rahasia@db.toko.test/tavelo"}},
       "postgresql://kasir:rahasia@db.toko.test/tavelo"},
      {"flag wins over the environment",
       {"--database", "postgresql://db.toko.test/lain"},
       {{"TAVELO_DATABASE", "postgresql://kasir:rahasia@db.toko.test/tavelo"}},
       "postgresql://db.toko.test/lain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = parse_settings(c.args, c.env);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->database_url, c.url);
  }

  const std::vector<std::pair<std::string, std::vector<std::string>>> refused = {
      {"password in the user part", {"--database", "postgresql://kasir:rahasia@db.toko.test/t"}},
      {"password as a parameter", {"--database=postgres://kasir@db.toko.test/t?password=rahasia"}},
      {"password as a parameter with an encoded name",
       {"--database", "postgresql://kasir@db.toko.test/t?%70assword=rahasia"}},
      {"password as a later parameter with an encoded name",
       {"--database", "postgresql://kasir@db.toko.test/t?sslmode=disable&pass%77%6Frd=rahasia"}},
      {"not PostgreSQL", {"--database", "mysql://kasir@db.toko.test/t"}},
      {"a file path", {"--database", "/var/lib/tavelo/tavelo.sqlite3"}},
  };
  for (const auto& [name, args] : refused) {
    SCOPED_TRACE(name);
    auto s = parse_settings(args, {});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().find("rahasia"), std::string::npos) << s.error();
  }
  auto in_flag = parse_settings({"--database", "postgresql://kasir:rahasia@db.toko.test/t"}, {});
  ASSERT_FALSE(in_flag);
  EXPECT_NE(in_flag.error().find("TAVELO_DATABASE"), std::string::npos) << in_flag.error();
  EXPECT_FALSE(parse_settings({}, {{"TAVELO_DATABASE", "sqlite:///tmp/x"}}));
}

TEST(Settings, HelpNamesEveryFlagAndVariable) {
  auto s = parse_settings({"--help"}, {});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->show_help);
  auto help = settings_help();
  for (const char* word : {"--api-port",
                           "TAVELO_API_PORT",
                           "--web-port",
                           "TAVELO_WEB_PORT",
                           "--data-dir",
                           "TAVELO_DATA_DIR",
                           "--web-root",
                           "TAVELO_WEB_ROOT",
                           "--allowed-origins",
                           "TAVELO_ALLOWED_ORIGINS",
                           "--dev-sign-in",
                           "TAVELO_DEV_SIGN_IN",
                           "--google-client-id",
                           "TAVELO_GOOGLE_CLIENT_ID",
                           "--google-client-secret-file",
                           "TAVELO_GOOGLE_CLIENT_SECRET_FILE",
                           "TAVELO_GOOGLE_CLIENT_SECRET",
                           "--google-token-url",
                           "TAVELO_GOOGLE_TOKEN_URL",
                           "--database",
                           "TAVELO_DATABASE",
                           "PGPASSFILE"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace tavelo
