#pragma once

// Recognising a repeated sale. The device and the service compare the same reduced form of a
// sale request, so a repeat that the device accepts as "the same cart" is the same here too.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tavelo::domain {

// The sale reduced to what makes it a different cart: every item's product_id,
// product_variation_id (null when absent) and quantity, the three discount members and
// payment_method (each null when absent), and created_at as a normalised time (or null).
nlohmann::json sale_fingerprint(const nlohmann::json& sale,
                                const std::optional<std::string>& created_at);

// Whether `repeat` is the same request as the stored `original` fingerprint. A repeat without
// created_at matches any stored time; one with created_at must name the same time.
bool same_sale(const nlohmann::json& original, const nlohmann::json& repeat);

// An offline change reduced to what makes it a different change: resource, method, row id
// (null for a creation) and body, with whole numbers written alike (3 and 3.0), as a JSON text
// that two sends of the same change produce byte for byte.
std::string change_fingerprint(const std::string& resource, const std::string& method,
                               std::optional<std::int64_t> id, const nlohmann::json& body);

}  // namespace tavelo::domain
