/*
 * Tests the channel that carries jobs to a worker and the dispatch call that sends a job and waits
 * for its reply. Senders can be copied, while the receiver is moved into the thread that serves
 * it. Each way of failing to get a reply must end the wait with a text for the user.
 */
#include "job_queue.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "relay.hpp"

namespace tavelo::print_agent {
namespace {

using std::chrono::milliseconds;

std::string printer_id_of(const Job& job) { return std::get<PrintJob>(job.operation).printer_id; }

TEST(JobQueue, DeliversJobsFromAllSendersInArrivalOrderThenEnds) {
  auto [first, receiver] = make_job_channel();
  std::optional<JobSender> second(first);
  // Supplies reply senders for jobs whose answers are not read in this test.
  ReplyReceiver ignored;
  for (const char* id : {"a", "b", "c"}) {
    // "b" goes through the copied sender, so the order must hold across senders.
    const JobSender& sender = *id == 'b' ? *second : first;
    ASSERT_TRUE(sender.send({PrintJob{id, {1}}, ignored.sender()}));
  }
  for (const char* id : {"a", "b", "c"}) EXPECT_EQ(printer_id_of(*receiver.next()), id);
  { auto gone = std::move(first); }
  // The first sender ended with the block above; the channel ends once this copy is gone too.
  second.reset();
  EXPECT_FALSE(receiver.next().has_value());
}

TEST(JobQueue, ReplyArrivesFromAnotherThread) {
  auto [sender, receiver] = make_job_channel();
  std::thread worker([jobs = std::move(receiver)]() mutable {
    auto job = jobs.next();
    job->reply.send(StatusReply{{.ok = true, .connected = false, .printer = {}}});
  });
  // The long limit is for slow machines; the reply ends the wait early.
  const auto reply = dispatch(sender, StatusJob{}, milliseconds(20000));
  worker.join();
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(std::get<StatusReply>(*reply).status.ok);
}

TEST(JobQueue, RelayFailures) {
  {
    auto [sender, receiver] = make_job_channel();
    { auto gone = std::move(receiver); }
    EXPECT_EQ(dispatch(sender, StatusJob{}).error(), "Agen cetak terputus.");
  }
  {
    // Nobody takes the job: the wait ends at the limit.
    auto [sender, receiver] = make_job_channel();
    EXPECT_EQ(dispatch(sender, StatusJob{}, milliseconds(50)).error(),
              "Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.");
  }
  {
    // The worker drops the job unanswered.
    auto [sender, receiver] = make_job_channel();
    // The job returned by next() is discarded at once, and its reply sender with it.
    std::thread worker([jobs = std::move(receiver)]() mutable { jobs.next(); });
    EXPECT_EQ(dispatch(sender, StatusJob{}, milliseconds(20000)).error(),
              "Printer lama merespons. Nyalakan ulang printer, lalu Hubungkan lagi.");
    worker.join();
  }
}

}  // namespace
}  // namespace tavelo::print_agent
