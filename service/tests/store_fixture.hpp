#pragma once

#include "service_process.hpp"

namespace tavelo::testing {

// Creates a store as `owner` and returns its id.
std::string create_store(const ServiceProcess& service, const Account& owner,
                         const std::string& name);

// Adds `email` to the store with `role` as `admin`; returns the member id.
std::string add_member(const ServiceProcess& service, const Account& admin,
                       const std::string& store_id, const std::string& email,
                       const std::string& role);

}  // namespace tavelo::testing
