/*
 * Keeps one sign-in state in a memory slot and in a text file. Storing validates the text, fills
 * the slot and then writes the file; peeking answers from a fresh slot, or else reads the file and
 * refills the slot from it; clearing empties both. Peeking does not use the state up: it can be
 * read again until it is replaced, cleared or no longer fresh.
 */
#include "oauth/oauth_state_store.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "text/utf8.hpp"

namespace tavelo::oauth {
namespace {

std::optional<std::string> read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string content = buffer.str();
  if (!text::is_valid_utf8(content)) return std::nullopt;
  return content;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::expected<void, std::string> write_text_file(const std::filesystem::path& path,
                                                 const std::string& content) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::unexpected(std::string(std::strerror(errno)));
  if (std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) {
    return std::unexpected(std::string(std::strerror(errno)));
  }
  // Buffered bytes may be written only on closing, so a full disk can first show up here and the
  // result is checked. release() gives up ownership first, since the deleter would otherwise close
  // the file a second time.
  if (std::fclose(file.release()) != 0) return std::unexpected(std::string(std::strerror(errno)));
  return {};
}

void remove_ignoring_failure(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

OAuthStateStore::OAuthStateStore(DataDirectory data_directory, Clock clock)
    : data_directory_(std::move(data_directory)), clock_(std::move(clock)) {}

std::optional<std::filesystem::path> OAuthStateStore::state_file() const {
  auto directory = data_directory_();
  if (!directory) return std::nullopt;
  return *directory / kStateFileName;
}

std::expected<void, std::string> OAuthStateStore::store(std::string_view state) {
  if (!is_valid_state(state)) return std::unexpected(std::string(kInvalidStateMessage));
  // A clock before the epoch is recorded as 0. Such a state counts as fresh while the clock stays
  // that way, but is stale once the clock reads more than 900.
  const std::uint64_t created = clock_().value_or(0);
  {
    std::lock_guard lock(mutex_);
    // The slot is filled before the file is written, so a failed write is reported but the state
    // can still be read from memory.
    slot_ = StoredState{created, std::string(state)};
  }
  // Without a data directory the state lives in memory only; the sign-in still works
  // while the host keeps running.
  const auto file = state_file();
  if (!file) return {};
  return write_text_file(*file, format_state_file({created, std::string(state)}));
}

std::optional<std::string> OAuthStateStore::peek() {
  const auto now = clock_();
  {
    std::lock_guard lock(mutex_);
    // An empty or stale slot falls through to the file, which is how a state is found again after
    // a restart.
    if (slot_ && is_fresh(slot_->created, now)) return slot_->state;
  }
  const auto file = state_file();
  if (!file) return std::nullopt;
  const auto content = read_text_file(*file);
  if (!content) return std::nullopt;
  auto stored = parse_state_file(*content, now);
  if (!stored) {
    remove_ignoring_failure(*file);
    return std::nullopt;
  }
  // Copied before the move below, which leaves the moved-from string with unspecified content.
  std::string state = stored->state;
  {
    std::lock_guard lock(mutex_);
    slot_ = std::move(*stored);
  }
  return state;
}

void OAuthStateStore::clear() {
  {
    std::lock_guard lock(mutex_);
    slot_.reset();
  }
  if (const auto file = state_file()) remove_ignoring_failure(*file);
}

}  // namespace tavelo::oauth
