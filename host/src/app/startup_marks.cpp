/*
 * Timestamps start-up moments and either holds them in memory or prints them, depending on whether
 * reporting is on. One mutex guards the flag and the held marks, so callers may be on different
 * threads.
 */
#include "app/startup_marks.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace tavelo::app {
namespace {

struct Mark {
  double epoch_ms;
  std::string text;
};

struct Timeline {
  std::mutex lock;
  bool reported = false;
  std::vector<Mark> early;
};

// Built on first use, so a mark can be taken before main starts.
Timeline& timeline() {
  static Timeline instance;
  return instance;
}

void print(const Mark& mark) {
  std::printf("startup-mark %.3f %s\n", mark.epoch_ms, mark.text.c_str());
  std::fflush(stdout);
}

}  // namespace

void mark_startup(std::string_view name, std::string_view detail) {
  // Read before taking the lock, so waiting for another thread does not shift the time.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Mark mark{std::chrono::duration<double, std::milli>(now).count(), std::string(name)};
  if (!detail.empty()) mark.text.append(" ").append(detail);
  auto& state = timeline();
  const std::lock_guard guard(state.lock);
  if (state.reported) {
    // Until reporting starts, 16 marks are held and later ones are dropped.
    print(mark);
  } else if (state.early.size() < 16) {
    state.early.push_back(std::move(mark));
  }
}

void report_startup_marks() {
  auto& state = timeline();
  const std::lock_guard guard(state.lock);
  // The flag and the printing share one lock, so a new mark cannot get in front of the held ones.
  state.reported = true;
  for (const auto& mark : state.early) print(mark);
  state.early.clear();
}

bool startup_marks_reported() {
  auto& state = timeline();
  const std::lock_guard guard(state.lock);
  return state.reported;
}

}  // namespace tavelo::app
