#pragma once

#include <string_view>

// The host's configuration, compiled in; nothing here changes at run time.
namespace tavelo::config {

inline constexpr std::string_view kProductName = "tavelo";
// The project's version, given by the build (the top CMakeLists.txt's project line).
inline constexpr std::string_view kVersion = TAVELO_VERSION;
inline constexpr unsigned kVersionMajor = TAVELO_VERSION_MAJOR;
inline constexpr unsigned kVersionMinor = TAVELO_VERSION_MINOR;
inline constexpr unsigned kVersionPatch = TAVELO_VERSION_PATCH;
inline constexpr std::string_view kIdentifier = "studio.orvel.tavelo";
inline constexpr std::string_view kAuthors = "orvel studio";
inline constexpr std::string_view kDescription = "Tavelo desktop shell";
inline constexpr std::string_view kBundleType = "deb";

// The page bridge's markers and the suffix of the web view's user agent.
inline constexpr std::string_view kUserAgentProduct = "TaveloDesktop";

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowTitle = "tavelo";
inline constexpr int kMainWindowWidth = 1280;
inline constexpr int kMainWindowHeight = 800;

// App origin: a scheme that only this host answers.
inline constexpr std::string_view kAppScheme = "tavelo-app";
inline constexpr std::string_view kAppOrigin = "tavelo-app://localhost";
inline constexpr std::string_view kEntryUrl = "tavelo-app://localhost/index.html";
// Development builds of the client are served by the client's dev server.
inline constexpr std::string_view kDevServerOrigin = "http://127.0.0.1:4321";

inline constexpr std::string_view kDeepLinkScheme = "tavelo";
inline constexpr std::string_view kDeepLinkEvent = "deep-link://new-url";

// Endpoints the URL opener may open besides any web address; they follow the client's
// build-time endpoint settings (overridable when the host is configured).
inline constexpr std::string_view kWebAppOrigin = TAVELO_WEB_APP_ORIGIN;
inline constexpr std::string_view kApiBase = TAVELO_API_BASE;
inline constexpr std::string_view kAuthServiceDomain = TAVELO_AUTH_SERVICE_DOMAIN;
inline constexpr std::string_view kGoogleAccountsHost = "accounts.google.com";
inline constexpr std::string_view kCursorMcpInstallLink =
    "cursor://anysphere.cursor-deeplink/mcp/install?";

}  // namespace tavelo::config
