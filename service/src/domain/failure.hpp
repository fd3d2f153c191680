#pragma once

#include <expected>
#include <optional>
#include <string>

namespace tavelo::domain {

// Why a store-data operation did not happen. `message` is the Indonesian text for the user,
// except for `internal`, whose English detail is for the log only.
struct Failure {
  enum class Kind { invalid, not_found, conflict, internal };
  Kind kind = Kind::internal;
  std::string message;

  static Failure invalid(std::string message) { return {Kind::invalid, std::move(message)}; }
  static Failure not_found(std::string message) { return {Kind::not_found, std::move(message)}; }
  static Failure conflict(std::string message) { return {Kind::conflict, std::move(message)}; }
  static Failure internal(std::string detail) { return {Kind::internal, std::move(detail)}; }
};

// The HTTP status that answers a failure of this kind.
inline int http_status(const Failure& failure) {
  switch (failure.kind) {
    case Failure::Kind::invalid:
      return 400;
    case Failure::Kind::not_found:
      return 404;
    case Failure::Kind::conflict:
      return 409;
    case Failure::Kind::internal:
      return 500;
  }
  return 500;
}

template <typename T>
using Outcome = std::expected<T, Failure>;

// Who asks, for which store.
struct Actor {
  std::string organization_id;
  std::optional<std::string> user_id;
};

}  // namespace tavelo::domain
