#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "oauth/state_file.hpp"

namespace tavelo::oauth {

inline constexpr std::string_view kInvalidStateMessage = "State login tidak valid.";

// Seconds since the epoch, or nothing when the clock reads earlier than the epoch.
using Clock = std::function<std::optional<std::uint64_t>()>;
// The per-user data directory, created with its parents; an error when that fails.
using DataDirectory = std::function<std::expected<std::filesystem::path, std::string>()>;

// The desktop sign-in's expected state: one slot in memory backed by one file, so that a
// state survives a restart of the host while the sign-in completes in the browser. The slot's
// lock is held only for the slot itself, never during file work.
class OAuthStateStore {
 public:
  OAuthStateStore(DataDirectory data_directory, Clock clock);

  std::expected<void, std::string> store(std::string_view state);
  std::optional<std::string> peek();
  void clear();

 private:
  std::optional<std::filesystem::path> state_file() const;

  DataDirectory data_directory_;
  Clock clock_;
  std::mutex mutex_;
  std::optional<StoredState> slot_;
};

}  // namespace tavelo::oauth
