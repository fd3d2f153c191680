#pragma once

#include "job_queue.hpp"
#include "rfcomm_socket.hpp"

namespace tavelo::print_agent {

// Runs jobs one at a time until every sender is gone. The only code that touches a printer
// device; it owns the connection alone. Paired Bluetooth printers are reached through
// `open_rfcomm`.
void worker_loop(JobReceiver jobs, RfcommOpener open_rfcomm = open_rfcomm_socket);

}  // namespace tavelo::print_agent
