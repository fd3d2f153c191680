#pragma once

#include "job_queue.hpp"

namespace tavelo::print_agent {

// Runs jobs one at a time until every sender is gone. The only code that touches a printer
// device; it owns the connection alone.
void worker_loop(JobReceiver jobs);

}  // namespace tavelo::print_agent
