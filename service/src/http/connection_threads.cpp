/*
 * Hands queued jobs to worker threads under one mutex that guards the queue, the idle count and
 * both thread collections. A worker that times out moves its own handle to the finished list for a
 * later enqueue or shutdown to join.
 */
#include "http/connection_threads.hpp"

#include <pthread.h>

namespace tavelo::http {

ConnectionThreads::ConnectionThreads(std::size_t max_threads, std::chrono::seconds idle_exit)
    : max_threads_(max_threads), idle_exit_(idle_exit) {}

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  reap_finished();
  jobs_.push_back(std::move(fn));
  // Idle workers may be owed to earlier jobs: 1 idle and 2 queued starts another thread.
  if (idle_ < jobs_.size() && threads_.size() < max_threads_) {
    std::thread thread([this] { work(); });
    auto id = thread.get_id();
    threads_.emplace(id, std::move(thread));
  }
  wake_.notify_one();
}

void ConnectionThreads::shutdown() {
  std::map<std::thread::id, std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    reap_finished();
    // Joining happens outside the lock, as workers need the mutex to finish.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& [id, thread] : threads) thread.join();
}

void ConnectionThreads::work() {
  pthread_setname_np(pthread_self(), "tavelo-http");
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    bool woken = wake_.wait_for(lock, idle_exit_, [this] { return !jobs_.empty() || stopping_; });
    --idle_;
    if (jobs_.empty()) {
      // Tested before the lookup below, because shutdown() has emptied threads_.
      if (stopping_) return;  // shutdown() joins this thread
      if (!woken) {
        auto self = threads_.find(std::this_thread::get_id());
        finished_.push_back(std::move(self->second));
        threads_.erase(self);
        return;
      }
      continue;
    }
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

void ConnectionThreads::reap_finished() {
  for (auto& thread : finished_) thread.join();
  finished_.clear();
}

}  // namespace tavelo::http
