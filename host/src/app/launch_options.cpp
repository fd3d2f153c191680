/*
 * Collects the host's switches from the environment and the arguments, then refuses the lot if a
 * development switch is present in a build that does not allow it.
 */
#include "app/launch_options.hpp"

#include <vector>

namespace tavelo::app {

// Set for this file alone by the build, so switching it recompiles one file.
bool development_switches_allowed() { return TAVELO_DEVELOPMENT_SWITCHES != 0; }

std::expected<LaunchOptions, std::string> read_launch_options(int argc, const char* const* argv,
                                                              const char* dev_variable,
                                                              bool switches_allowed) {
  LaunchOptions options;
  // Development switches in the order found, the environment first; the error names the front one.
  // With TAVELO_DEV=1 and --automation it names TAVELO_DEV=1.
  std::vector<std::string> switches;
  if (dev_variable != nullptr && std::string_view(dev_variable) == "1") {
    options.dev = true;
    switches.emplace_back("TAVELO_DEV=1");
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--dev") {
      options.dev = true;
      switches.emplace_back(arg);
    } else if (arg == "--automation") {
      options.automation = true;
      switches.emplace_back(arg);
    } else if (arg == "--report-first-paint") {
      // Not added to the list, so it works in product builds too. Other arguments, links among
      // them, are passed over without an error.
      options.report_first_paint = true;
    }
  }
  if (!switches.empty() && !switches_allowed) {
    return std::unexpected(switches.front() +
                           " is only available in development builds of the desktop host "
                           "(configure with -DTAVELO_DEVELOPMENT_SWITCHES=ON)");
  }
  return options;
}

}  // namespace tavelo::app
