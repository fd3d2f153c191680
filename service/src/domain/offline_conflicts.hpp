#pragma once

// Whether a change recorded on a device still fits the row the service holds. The device sends,
// with each change, the values it saw before changing them (`before`); when one of the members
// it knew differs from the stored row, someone else changed the row meanwhile, and applying the
// change would silently overwrite their work.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavelo::domain {

// The Indonesian conflict text naming every member of `before` that no longer matches
// `current` (the stored row as the client reads it), or nullopt when all match. Only the
// members a user edits are compared (derived ones such as photo_url, variations or timestamps
// are not); numbers compare by value, times by the moment they name.
std::optional<std::string> conflict_with(const std::string& resource, std::int64_t id,
                                         const nlohmann::json& before,
                                         const nlohmann::json& current);

// The text for a change to a row that no longer exists on the service.
std::string deleted_meanwhile(const std::string& resource, std::int64_t id);

}  // namespace tavelo::domain
