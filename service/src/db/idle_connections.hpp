#pragma once

// Connections of a database that no transaction is using, kept for the next one: opening a
// connection costs far more than a transaction on it.

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavelo::db {

template <class Handle>
class IdleConnections {
 public:
  explicit IdleConnections(std::size_t most_kept = 16) : most_kept_(most_kept) {}

  std::optional<Handle> take() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) return std::nullopt;
    auto handle = std::move(idle_.back());
    idle_.pop_back();
    return handle;
  }
  // Beyond the most kept the handle is dropped, which closes it.
  void keep(Handle handle) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < most_kept_) idle_.push_back(std::move(handle));
  }

 private:
  const std::size_t most_kept_;
  std::mutex mutex_;
  std::vector<Handle> idle_;
};

}  // namespace tavelo::db
