/*
 * Creates stores and memberships over the service's API for tests that manage their own accounts,
 * each helper acting with the token of the account it is given and returning the new id.
 */
#include "store_fixture.hpp"

#include <stdexcept>

namespace tavelo::testing {

std::string create_store(const ServiceProcess& service, const Account& owner,
                         const std::string& name) {
  auto res = service.api().Post("/organizations", bearer(owner.token), Json{{"name", name}}.dump(),
                                "application/json");
  // Throws instead of recording a failure, because the caller needs a real id to continue.
  if (!res || res->status != 201) throw std::runtime_error("cannot create store " + name);
  return body_of(res)["id"];
}

std::string add_member(const ServiceProcess& service, const Account& admin,
                       const std::string& store_id, const std::string& email,
                       const std::string& role) {
  // The path names the store, so the admin's token is sent alone.
  auto res = service.api().Post("/organizations/" + store_id + "/members", bearer(admin.token),
                                Json{{"email", email}, {"role", role}}.dump(), "application/json");
  if (!res || res->status != 201) throw std::runtime_error("cannot add member " + email);
  return body_of(res)["id"];
}

}  // namespace tavelo::testing
