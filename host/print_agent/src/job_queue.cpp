/*
 * Carries jobs from any number of senders to one receiver, and one reply back for each job.
 * Senders count themselves in and out of the shared queue state, and when the count reaches zero
 * the receiver drains what is left and then sees the end of input. A job destroyed unanswered
 * wakes its caller through the reply sender's destructor.
 */
#include "job_queue.hpp"

#include <utility>

namespace tavelo::print_agent {

struct ReplySender::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Reply> reply;
  bool sender_gone = false;
};

ReplySender::ReplySender(std::shared_ptr<State> state) : state_(std::move(state)) {}

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
  if (this != &other) {
    abandon();
    state_ = std::move(other.state_);
  }
  return *this;
}

ReplySender::~ReplySender() { abandon(); }

void ReplySender::send(Reply reply) {
  if (!state_) return;
  {
    const std::lock_guard lock(state_->mutex);
    state_->reply = std::move(reply);
    state_->sender_gone = true;
  }
  state_->changed.notify_all();
  // Letting go of the state turns a second send, and the abandon in the destructor, into no-ops.
  state_.reset();
}

void ReplySender::abandon() {
  if (!state_) return;
  {
    const std::lock_guard lock(state_->mutex);
    state_->sender_gone = true;
  }
  state_->changed.notify_all();
  state_.reset();
}

ReplyReceiver::ReplyReceiver() : state_(std::make_shared<ReplySender::State>()) {}

ReplySender ReplyReceiver::sender() const { return ReplySender(state_); }

std::optional<Reply> ReplyReceiver::wait_for(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  // Tests the flag, not the reply, so that a job dropped unanswered ends the wait at once instead
  // of using up the limit.
  state_->changed.wait_for(lock, limit, [&] { return state_->sender_gone; });
  return std::move(state_->reply);
}

class JobQueueState {
 public:
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;
  int senders = 0;
  bool receiver_alive = true;
};

JobChannel make_job_channel() {
  auto queue = std::make_shared<JobQueueState>();
  return {JobSender(queue), JobReceiver(queue)};
}

JobSender::JobSender(std::shared_ptr<JobQueueState> queue) : queue_(std::move(queue)) {
  const std::lock_guard lock(queue_->mutex);
  ++queue_->senders;
}

JobSender::JobSender(const JobSender& other) : JobSender(other.queue_) {}

JobSender& JobSender::operator=(const JobSender& other) {
  // The temporary is counted before the old handle is released, so the count cannot touch zero in
  // between when both share a queue.
  if (this != &other) *this = JobSender(other);
  return *this;
}

JobSender& JobSender::operator=(JobSender&& other) noexcept {
  if (this != &other) {
    release();
    queue_ = std::move(other.queue_);
  }
  return *this;
}

JobSender::~JobSender() { release(); }

void JobSender::release() {
  if (!queue_) return;
  {
    const std::lock_guard lock(queue_->mutex);
    --queue_->senders;
  }
  queue_->changed.notify_all();
  queue_.reset();
}

bool JobSender::send(Job job) const {
  {
    const std::lock_guard lock(queue_->mutex);
    if (!queue_->receiver_alive) return false;
    queue_->jobs.push_back(std::move(job));
  }
  queue_->changed.notify_one();
  return true;
}

JobReceiver::JobReceiver(std::shared_ptr<JobQueueState> queue) : queue_(std::move(queue)) {}

JobReceiver::~JobReceiver() {
  if (!queue_) return;
  // Declared before the lock and so destroyed after it: the dropped jobs' reply senders wake their
  // callers with the queue already unlocked.
  std::deque<Job> dropped;
  const std::lock_guard lock(queue_->mutex);
  queue_->receiver_alive = false;
  dropped.swap(queue_->jobs);
}

std::optional<Job> JobReceiver::next() {
  std::unique_lock lock(queue_->mutex);
  queue_->changed.wait(lock, [&] { return !queue_->jobs.empty() || queue_->senders == 0; });
  if (queue_->jobs.empty()) return std::nullopt;
  Job job = std::move(queue_->jobs.front());
  queue_->jobs.pop_front();
  return job;
}

}  // namespace tavelo::print_agent
