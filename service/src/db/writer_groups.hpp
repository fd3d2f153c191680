#pragma once

// Group commit, as both backends do it. Writers of one process take turns on a mutex. A writer
// that arrives while another writes joins that writer's open transaction (each writer's work
// in a savepoint of it) instead of waiting for a commit of its own; the last writer of the
// group, the one that finds nobody queued behind it, ends the transaction for all, and every
// writer returns only once that has happened, with the group's outcome. A disk sync per group
// rather than per writer is what lets many writers through.

#include <atomic>
#include <condition_variable>
#include <expected>
#include <memory>
#include <mutex>
#include <type_traits>

namespace tavelo::db {

struct NoGroupExtra {};

// `Handle` is the connection holding the group's transaction, `Outcome` what ending it gave
// (a default-made one means success), `Extra` whatever else a backend keeps per group.
template <class Handle, class Outcome, class Extra = NoGroupExtra>
class WriterGroups {
 public:
  // A group commits after this many writers even while more wait, so none waits long.
  static constexpr int kMaxWriters = 32;

  struct Group {
    Handle handle;
    Extra extra{};
    int writers = 0;
    bool ended = false;
    Outcome outcome{};
    std::condition_variable ended_signal;  // waited on with the turn held
  };

  // Blocks until it is this writer's turn, which lasts while the lock is held.
  std::unique_lock<std::mutex> take_turn() {
    ++waiting_;
    std::unique_lock turn(mutex_);
    --waiting_;
    return turn;
  }

  // Writers blocked in take_turn() right now.
  int waiting() const { return waiting_; }

  // The open group, now counting one writer more; `begin()` opens one when none is open and
  // answers with the handle holding its transaction (std::expected) or why it could not.
  // The turn must be held.
  template <class Begin>
  auto join(Begin begin)
      -> std::expected<std::shared_ptr<Group>, typename std::invoke_result_t<Begin&>::error_type> {
    if (!open_) {
      auto handle = begin();
      if (!handle) return std::unexpected(handle.error());
      open_ = std::make_shared<Group>();
      open_->handle = std::move(*handle);
    }
    ++open_->writers;
    return open_;
  }

  // After a writer's work. While the group's transaction is `intact`, others queue behind and
  // the group is not full, the writer leaves the ending to them: first `hand_on()` settles what
  // of its work the backend still holds (answering whether that work still stands); then, with
  // `wait_for_commit` and its work standing, it waits for the ending and answers the group's
  // outcome, otherwise (its work was rolled back, it has nothing to wait for) it returns at once
  // with a default outcome. Otherwise this writer ends the group with `end(group)`. The turn
  // must be held; waiting hands it on.
  template <class End, class HandOn>
  Outcome leave(std::unique_lock<std::mutex>& turn, Group& group, bool intact, bool wait_for_commit,
                End end, HandOn hand_on) {
    if (intact && waiting_ > 0 && group.writers < kMaxWriters) {
      bool stands = hand_on();
      if (!wait_for_commit || !stands) return Outcome{};
      group.ended_signal.wait(turn, [&] { return group.ended; });
      return group.outcome;
    }
    group.outcome = end(group);
    group.ended = true;
    open_.reset();
    group.ended_signal.notify_all();
    return group.outcome;
  }
  template <class End>
  Outcome leave(std::unique_lock<std::mutex>& turn, Group& group, bool intact, bool wait_for_commit,
                End end) {
    return leave(turn, group, intact, wait_for_commit, end, [] { return true; });
  }

 private:
  std::mutex mutex_;
  // Writers blocked in take_turn(): while there are any, a writer leaves the ending to them.
  std::atomic<int> waiting_{0};
  std::shared_ptr<Group> open_;  // guarded by mutex_
};

}  // namespace tavelo::db
