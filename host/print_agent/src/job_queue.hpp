#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "jobs.hpp"

namespace tavelo::print_agent {

// One reply, sent at most once. The waiting side learns when the sender is gone unanswered.
class ReplySender {
 public:
  struct State;
  explicit ReplySender(std::shared_ptr<State> state);
  ReplySender(ReplySender&&) noexcept = default;
  ReplySender& operator=(ReplySender&&) noexcept;
  ReplySender(const ReplySender&) = delete;
  ReplySender& operator=(const ReplySender&) = delete;
  ~ReplySender();

  // Dropped silently when nobody waits any more.
  void send(Reply reply);

 private:
  void abandon();
  std::shared_ptr<State> state_;
};

class ReplyReceiver {
 public:
  ReplyReceiver();
  ReplySender sender() const;
  // The reply, or nothing when time ran out or the job was dropped without one.
  std::optional<Reply> wait_for(std::chrono::milliseconds limit);

 private:
  std::shared_ptr<ReplySender::State> state_;
};

struct Job {
  Operation operation;
  ReplySender reply;
};

// The worker's unbounded first-in-first-out queue. Copies of JobSender share it; the
// JobReceiver sees the end of input once every sender is gone.
class JobQueueState;

class JobSender {
 public:
  explicit JobSender(std::shared_ptr<JobQueueState> queue);
  JobSender(const JobSender& other);
  JobSender& operator=(const JobSender& other);
  JobSender(JobSender&&) noexcept = default;
  JobSender& operator=(JobSender&& other) noexcept;
  ~JobSender();

  // False when the receiving end is gone; the job is then dropped.
  bool send(Job job) const;

 private:
  void release();
  std::shared_ptr<JobQueueState> queue_;
};

class JobReceiver {
 public:
  explicit JobReceiver(std::shared_ptr<JobQueueState> queue);
  JobReceiver(JobReceiver&&) noexcept = default;
  JobReceiver& operator=(JobReceiver&&) noexcept = default;
  JobReceiver(const JobReceiver&) = delete;
  JobReceiver& operator=(const JobReceiver&) = delete;
  ~JobReceiver();

  // Blocks for the next job; nothing once every sender is gone.
  std::optional<Job> next();

 private:
  std::shared_ptr<JobQueueState> queue_;
};

struct JobChannel {
  JobSender sender;
  JobReceiver receiver;
};
JobChannel make_job_channel();

}  // namespace tavelo::print_agent
