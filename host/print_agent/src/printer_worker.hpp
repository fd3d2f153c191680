#pragma once

#include "bluetooth_link.hpp"
#include "job_queue.hpp"

namespace tavelo::print_agent {

// Runs jobs one at a time until every sender is gone. The only code that touches a printer
// device; it owns the connection alone. Paired Bluetooth printers are reached through `link`.
void worker_loop(JobReceiver jobs, BluetoothLink link = {});

}  // namespace tavelo::print_agent
