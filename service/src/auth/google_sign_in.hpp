#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "auth/social_states.hpp"

namespace tavelo::auth {

// The service's OAuth client at Google, from its settings (never from the repository).
struct GoogleClient {
  std::string client_id;
  std::string client_secret;
  std::string token_url;  // Google's token endpoint unless a setting points elsewhere
};

inline constexpr std::string_view kGoogleAuthorizationEndpoint =
    "https://accounts.google.com/o/oauth2/v2/auth";

// Where the browser goes to sign in at Google; Google returns it to `redirect_uri` with a code
// and `state`.
std::string google_authorization_url(const GoogleClient& client, std::string_view redirect_uri,
                                     std::string_view state);

// The account an ID token names. The token comes straight from Google's token endpoint over
// TLS, which vouches for its issuer, so its signature is not checked again; its audience,
// issuer, expiry and verified e-mail are.
std::expected<ProviderAccount, std::string> account_from_id_token(std::string_view id_token,
                                                                  std::string_view client_id,
                                                                  std::int64_t now_seconds);

// Trades the code Google returned for the signed-in account.
std::expected<ProviderAccount, std::string> exchange_google_code(const GoogleClient& client,
                                                                 std::string_view code,
                                                                 std::string_view redirect_uri,
                                                                 std::int64_t now_seconds);

}  // namespace tavelo::auth
