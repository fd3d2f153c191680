#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::auth {

// A social sign-in between its start and the provider's callback.
struct PendingSignIn {
  std::string provider;
  std::string callback_url;
  std::optional<std::string> error_callback_url;
  std::optional<std::string> new_user_callback_url;
  std::optional<std::string> transfer_state;  // the desktop window's state, when it asked
};

// What the provider vouched for: the account that signed in.
struct ProviderAccount {
  std::string subject;
  std::string email;
  std::string name;
};

// Pending sign-in states and one-time provider codes, kept in memory for ten minutes.
class SocialStates {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::minutes kLifetime{10};

  std::string begin(PendingSignIn pending);
  bool pending(const std::string& state);
  // Issues a one-time code for `state`, or nullopt when the state is unknown or expired.
  std::optional<std::string> grant(const std::string& state, ProviderAccount account);

  struct Finished {
    PendingSignIn sign_in;
    ProviderAccount account;
  };
  // Consumes the state and its code; nullopt when either is unknown, expired or mismatched.
  std::optional<Finished> finish(const std::string& state, const std::string& code);
  // Consumes the state alone: the provider answered with an error, or with a code of its own
  // for the service to trade. Nullopt when the state is unknown or expired.
  std::optional<PendingSignIn> take(const std::string& state);

 private:
  struct Entry {
    PendingSignIn sign_in;
    Clock::time_point expires;
    std::optional<std::string> code;
    std::optional<ProviderAccount> account;
  };
  void sweep(Clock::time_point now);

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace tavelo::auth
