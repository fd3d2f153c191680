#pragma once

#include <string>

namespace tavelo::print_agent {

// Where serial devices are listed: TAVELO_DEVICE_DIR, else "/dev". Read on every use so a
// process can point it elsewhere before printing (tests place pseudo-terminals there).
std::string device_directory();

}  // namespace tavelo::print_agent
