#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace tavelo {

// Everything the service can be told at start, from flags first and the environment second.
struct Settings {
  std::uint16_t api_port = 8780;
  std::uint16_t web_port = 8781;
  std::filesystem::path data_dir = ".data";
  // A postgresql:// URL of the database to use; empty means the SQLite file in data_dir. It may
  // carry a password only from the environment, never from a flag (flags show in the process
  // list), and is never printed.
  std::string database_url;
  std::filesystem::path web_root = "frontend/dist";
  std::vector<std::string> allowed_origins = {"tavelo-app://localhost", "http://127.0.0.1:8781",
                                              "http://localhost:8781"};
  // Reverse proxies whose X-Forwarded-For is believed, as numeric addresses; empty means the
  // socket's peer is the client.
  std::vector<std::string> trusted_proxies;
  // The loopback stand-in for Google sign-in; never on unless asked for.
  bool dev_sign_in = false;
  // Google sign-in: on when both the client id and its secret are given. The secret comes from
  // the environment or a file, never from a flag (flags show in the process list).
  std::string google_client_id;
  std::string google_client_secret;
  std::string google_token_url = "https://oauth2.googleapis.com/token";
  // Tests only: the one loopback "address:port" that AI provider calls may reach, and the one
  // certificate authority trusted for it. Empty in every real deployment.
  std::string ai_test_provider;
  std::filesystem::path ai_test_ca;
  // Time limits of an AI provider call, in seconds.
  int ai_connect_timeout = 10;
  int ai_first_byte_timeout = 45;
  int ai_answer_timeout = 85;
  bool show_help = false;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Reads the process environment (only the TAVELO_ variables matter).
Environment process_environment();

std::expected<Settings, std::string> parse_settings(const std::vector<std::string>& args,
                                                    const Environment& env);

std::string settings_help();

}  // namespace tavelo
