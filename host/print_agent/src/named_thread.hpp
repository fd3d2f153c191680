#pragma once

#include <functional>

namespace tavelo::print_agent {

// Starts a detached thread carrying `name` (cut to the 15 bytes Linux keeps). A thread that
// cannot be started is skipped: the process goes on without it.
void spawn_named_thread(const char* name, std::function<void()> body);

}  // namespace tavelo::print_agent
