#pragma once

#include <expected>
#include <string>
#include <vector>

namespace tavelo::app {

struct LaunchOptions {
  bool dev = false;                 // load the client from the development server
  bool automation = false;          // allow WebDriver to drive the window
  bool report_first_paint = false;  // print the first paint time (start-up benchmark)
};

// What the application is built from: the configuration, the way the client is loaded and
// which origins the page bridge answers.
struct AppContext {
  std::string application_id;
  std::string entry_url;
  std::vector<std::string> trusted_origins;
  LaunchOptions options;
};

std::expected<AppContext, std::string> build_app_context(const LaunchOptions& options);

}  // namespace tavelo::app
