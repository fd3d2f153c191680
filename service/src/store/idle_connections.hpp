#pragma once

// Connections of a database that no transaction is using, kept for the next one: opening a
// connection costs far more than a transaction on it.

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavelo::store {

template <class Handle>
class IdleConnections {
 public:
  static constexpr std::size_t kMaxKept = 16;

  std::optional<Handle> take() {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) return std::nullopt;
    auto handle = std::move(idle_.back());
    idle_.pop_back();
    return handle;
  }
  // Beyond kMaxKept the handle is dropped, which closes it.
  void keep(Handle handle) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxKept) idle_.push_back(std::move(handle));
  }

 private:
  std::mutex mutex_;
  std::vector<Handle> idle_;
};

}  // namespace tavelo::store
