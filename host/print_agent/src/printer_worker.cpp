/*
 * Executes the queued jobs one by one and keeps the printer connection open between them.
 * Connecting and printing both discover, select and open a printer unless the wanted one is
 * already held, so repeated receipts skip that work. Only the worker's thread touches the
 * connection, so it needs no lock. Jobs that fail answer with a message, and the loop goes on.
 */
#include "printer_worker.hpp"

#include <optional>

#include "device_directory.hpp"
#include "discovery.hpp"
#include "printer_roads.hpp"
#include "receipt_writer.hpp"

namespace tavelo::print_agent {
namespace {

// Receipts of up to 131072 bytes are accepted. That is 2048 chunks of 64 bytes, and at 8 ms after
// each the pauses alone take about 16.4 s of the 20 s a caller waits.
constexpr std::size_t kMaxReceiptBytes = 131072;

std::expected<std::vector<ThermalPrinter>, std::string> discover() {
  return discover_all_printers(device_directory());
}

class Worker {
 public:
  explicit Worker(BluetoothLink link) : link_(std::move(link)) {}

  Reply run(const ListJob&) {
    auto printers = discover();
    if (!printers) return PrinterListReply{Failure{printers.error()}};
    return PrinterListReply{std::move(*printers)};
  }

  Reply run(const ConnectJob& job) {
    auto printers = discover();
    if (!printers) return ConnectedReply{Failure{printers.error()}};
    auto selected = select_reachable_printer(*printers, job.printer_id, device_directory());
    if (!selected) return ConnectedReply{Failure{selected.error()}};
    if (holds(selected->id)) return ConnectedReply{*selected};
    auto opened = open_printer(*selected, device_directory(), link_);
    if (!opened) return ConnectedReply{Failure{opened.error()}};
    // The old connection is replaced only once the new one is open, so a failed attempt leaves it
    // usable.
    connection_ = std::move(*opened);
    return ConnectedReply{*selected};
  }

  Reply run(const PrintJob& job) {
    if (job.data.empty() || job.data.size() > kMaxReceiptBytes) {
      return DoneReply{Failure{"Isi struk tidak valid."}};
    }
    // Stays warm for a connection that was already open; only one opened for this job gets the
    // cold preamble and longer pause.
    Link link = Link::warm;
    if (!holds(job.printer_id)) {
      auto printers = discover();
      if (!printers) return DoneReply{Failure{printers.error()}};
      auto selected = select_reachable_printer(*printers, job.printer_id, device_directory());
      if (!selected) return DoneReply{Failure{selected.error()}};
      // An empty id may select the printer already held; reopening it would only meet our own
      // exclusive lock.
      if (!holds(selected->id)) {
        auto opened = open_printer(*selected, device_directory(), link_);
        if (!opened) return DoneReply{Failure{opened.error()}};
        connection_ = std::move(*opened);
        link = Link::cold;
      }
    }
    // The connection is set here: either it was held already, or the block above has just opened
    // it or returned.
    auto written = write_receipt(connection_->device.get(), job.data, link);
    if (!written) {
      // The next print discovers and opens the printer afresh.
      connection_.reset();
      return DoneReply{Failure{written.error()}};
    }
    return DoneReply{};
  }

  Reply run(const DisconnectJob&) {
    connection_.reset();
    return DoneReply{};
  }

  Reply run(const StatusJob&) const {
    if (!connection_) return StatusReply{{.ok = true, .connected = false, .printer = {}}};
    return StatusReply{{.ok = true, .connected = true, .printer = connection_->printer}};
  }

 private:
  bool holds(const std::string& printer_id) const {
    return connection_ && connection_->printer.id == printer_id;
  }

  BluetoothLink link_;
  std::optional<OpenPrinter> connection_;
};

}  // namespace

void worker_loop(JobReceiver jobs, BluetoothLink link) {
  Worker worker(std::move(link));
  while (std::optional<Job> job = jobs.next()) {
    // Sending is harmless when the caller has given up: the reply is discarded with the shared
    // state.
    job->reply.send(
        std::visit([&](const auto& operation) { return worker.run(operation); }, job->operation));
  }
}

}  // namespace tavelo::print_agent
