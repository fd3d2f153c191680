#pragma once

#include <string_view>

namespace tavelo::app {

// Start-up measurement: the moments the host's start passes through (process entry, print
// agent up, window built, each asset served ...) as lines "startup-mark <epoch ms> <name>
// [detail]" on standard output. Marks taken before reporting is switched on are kept and
// printed when it is; without it they stay a handful of entries in memory.
void mark_startup(std::string_view name, std::string_view detail = {});
void report_startup_marks();
bool startup_marks_reported();

}  // namespace tavelo::app
