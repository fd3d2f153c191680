/*
 * Holds the process-wide queue handle and turns a job into a blocking call with a time limit. The
 * handle kept here also counts as a sender, so the worker keeps waiting for jobs while it is
 * installed.
 */
#include "relay.hpp"

#include <mutex>
#include <optional>
#include <utility>

namespace tavelo::print_agent {
namespace {

std::mutex jobs_mutex;
std::optional<JobSender> jobs;

}  // namespace

void install_command_sender(JobSender sender) {
  std::optional<JobSender> previous;  // released after the lock
  const std::lock_guard lock(jobs_mutex);
  previous = std::exchange(jobs, std::move(sender));
}

std::expected<Reply, std::string> dispatch(const JobSender& sender, Operation operation,
                                           std::chrono::milliseconds limit) {
  ReplyReceiver reply;
  if (!sender.send(Job{.operation = std::move(operation), .reply = reply.sender()})) {
    return std::unexpected("Agen cetak terputus.");
  }
  // Giving up does not cancel the job: a receipt that timed out here may still be printed later.
  std::optional<Reply> answer = reply.wait_for(limit);
  if (!answer) {
    return std::unexpected("Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.");
  }
  return std::move(*answer);
}

std::expected<Reply, std::string> call(Operation operation) {
  std::optional<JobSender> sender;
  {
    const std::lock_guard lock(jobs_mutex);
    // Copied so that the lock is not held during the wait, which can last 20 s and would block
    // other callers.
    sender = jobs;
  }
  if (!sender) return std::unexpected("Agen cetak belum siap.");
  return dispatch(*sender, std::move(operation));
}

}  // namespace tavelo::print_agent
