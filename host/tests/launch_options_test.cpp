/*
 * Runs read_launch_options over a table of command lines, values of the development variable and
 * build kinds. Product builds must refuse the development switches with an exact message, while
 * development builds turn them into option flags.
 */
#include "app/launch_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tavelo::app {
namespace {

struct LaunchCase {
  const char* what;
  std::vector<const char*> args;  // after the program name
  const char* dev_variable;
  bool development_build;
  bool accepted;
  LaunchOptions expected;  // when accepted
  // Text the error message must start with; it stays empty for accepted cases.
  const char* refused_switch = "";
};

TEST(LaunchOptions, DevelopmentSwitchesOnlyInDevelopmentBuilds) {
  // In a product build the variable value "0" is accepted and "1" is refused. The "--dev" case
  // puts a link first, so a switch must be noticed beyond the first argument. The first paint
  // report is accepted in both kinds of build.
  const LaunchCase cases[] = {
      {"product, plain start", {}, nullptr, false, true, {}},
      {"product, first paint",
       {"--report-first-paint"},
       nullptr,
       false,
       true,
       {.report_first_paint = true}},
      {"product, a link", {"tavelo://oauth/callback?token=a&state=b"}, "0", false, true, {}},
      {"product, --automation", {"--automation"}, nullptr, false, false, {}, "--automation"},
      {"product, --dev", {"tavelo://x", "--dev"}, nullptr, false, false, {}, "--dev"},
      {"product, TAVELO_DEV=1", {}, "1", false, false, {}, "TAVELO_DEV=1"},
      {"development, --automation", {"--automation"}, nullptr, true, true, {.automation = true}},
      {"development, TAVELO_DEV=1 and first paint",
       {"--report-first-paint"},
       "1",
       true,
       true,
       {.dev = true, .report_first_paint = true}},
      {"development, --dev", {"--dev"}, "yes", true, true, {.dev = true}},
  };
  for (const LaunchCase& c : cases) {
    // Slot zero holds the program name, as in a real argv, so the case's own arguments start at
    // index 1.
    std::vector<const char*> argv{"tavelo_desktop"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto options = read_launch_options(static_cast<int>(argv.size()), argv.data(),
                                             c.dev_variable, c.development_build);
    // Stops the test on a mismatch, because the lines below read either the error or the value
    // depending on this result.
    ASSERT_EQ(options.has_value(), c.accepted) << c.what;
    if (!options) {
      EXPECT_EQ(options.error(), std::string(c.refused_switch) +
                                     " is only available in development builds of the desktop "
                                     "host (configure with -DTAVELO_DEVELOPMENT_SWITCHES=ON)")
          << c.what;
      continue;
    }
    EXPECT_EQ(options->dev, c.expected.dev) << c.what;
    EXPECT_EQ(options->automation, c.expected.automation) << c.what;
    EXPECT_EQ(options->report_first_paint, c.expected.report_first_paint) << c.what;
  }
}

}  // namespace
}  // namespace tavelo::app
