/*
 * Translates database records into the objects the client reads, renaming snake_case fields to
 * camelCase. Absent optional values are sent as null so that their keys stay present; the session
 * token is the exception and is left out altogether.
 */
#include "http/wire.hpp"

#include "domain/record_json.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {

Json user_json(const db::User& user) {
  return {{"id", user.id},
          {"email", user.email},
          {"name", user.name},
          {"image", domain::or_null(user.image)},
          {"emailVerified", user.email_verified},
          {"createdAt", user.created_at},
          {"updatedAt", user.updated_at}};
}

Json session_json(const db::Session& session, const std::optional<std::string>& token) {
  Json out = {{"id", session.id},
              {"userId", session.user_id},
              {"createdAt", session.created_at},
              {"updatedAt", session.created_at},
              {"expiresAt", session.expires_at},
              {"ipAddress", domain::or_null(session.ip_address)},
              {"userAgent", domain::or_null(session.user_agent)}};
  if (token) out["token"] = *token;
  return out;
}

Json organization_json(const Request& req, const Services& services, const db::Organization& org) {
  Json metadata = nullptr;
  // Absent metadata gives null, and text not marked as an object goes out as a string. Marked text
  // is parsed, and if that fails the raw string stays in place.
  if (org.metadata) {
    metadata = *org.metadata;
    if (org.metadata_is_object) {
      auto parsed = Json::parse(*org.metadata, nullptr, false);
      if (!parsed.is_discarded()) metadata = std::move(parsed);
    }
  }
  return {{"id", org.id},
          {"name", org.name},
          {"slug", org.slug},
          {"logo", org.logo ? Json(upload_url(req, services, *org.logo)) : Json(nullptr)},
          {"metadata", std::move(metadata)},
          {"createdAt", org.created_at}};
}

Json member_json(const db::Member& member) {
  return {{"id", member.id},
          {"organizationId", member.organization_id},
          {"userId", member.user_id},
          {"role", member.role},
          {"createdAt", member.created_at},
          {"user",
           {{"id", member.user.id},
            {"name", member.user.name},
            {"email", member.user.email},
            {"image", domain::or_null(member.user.image)}}}};
}

}  // namespace tavelo::http
