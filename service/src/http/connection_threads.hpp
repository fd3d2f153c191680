#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace tavelo::http {

// The threads a listener serves its connections on, one connection per thread as the HTTP
// library works. A thread starts whenever a connection finds none free, up to `max_threads`,
// and ends after a while without work: a few slow clients or long AI answers hold only their
// own threads, never those of everyone else's requests.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t max_threads,
                             std::chrono::seconds idle_exit = std::chrono::seconds(30));
  ~ConnectionThreads() override;
  ConnectionThreads(const ConnectionThreads&) = delete;
  ConnectionThreads& operator=(const ConnectionThreads&) = delete;

  void enqueue(std::function<void()> fn) override;
  // Runs the connections already waiting, then joins every thread.
  void shutdown() override;

 private:
  void work();
  // Joins the threads that ended for lack of work; called with the lock held.
  void reap_finished();

  const std::size_t max_threads_;
  const std::chrono::seconds idle_exit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::map<std::thread::id, std::thread> threads_;
  std::vector<std::thread> finished_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace tavelo::http
