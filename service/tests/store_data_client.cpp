/*
 * Wraps the service's JSON API for one account acting in one store. Construction signs up and
 * creates the store; after that each request carries the token and the store's id and comes back
 * as an Answer. Setup that fails throws, since no test could go on without its store, while
 * product and stock record a test failure instead.
 */
#include "store_data_client.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavelo::testing {

StoreClient::StoreClient(const ServiceProcess& service, const std::string& hint)
    : service_(&service) {
  auto account = sign_up(service, fresh_email(hint));
  token_ = account.token;
  // The token goes alone here because there is no store id to send with it yet.
  auto res = service.api().Post("/organizations", bearer(token_),
                                Json({{"name", "Toko " + hint}}).dump(), "application/json");
  if (!res || res->status != 201) throw std::runtime_error("cannot create a store");
  organization_id_ = Json::parse(res->body)["id"];
}

// Adopts an existing account and store without any request; another_store and member build their
// results with it.
StoreClient::StoreClient(const ServiceProcess& service, std::string token,
                         std::string organization_id)
    : service_(&service), token_(std::move(token)), organization_id_(std::move(organization_id)) {}

StoreClient StoreClient::another_store(const std::string& name) const {
  auto res = service_->api().Post("/organizations", bearer(token_), Json({{"name", name}}).dump(),
                                  "application/json");
  if (!res || res->status != 201) throw std::runtime_error("cannot create a store");
  // Same token, new store id: both clients act as one account.
  return StoreClient(*service_, token_, Json::parse(res->body)["id"]);
}

StoreClient StoreClient::member(const std::string& role) const {
  auto email = fresh_email("anggota");
  // The account must exist before the store's admin adds it by email.
  auto account = sign_up(*service_, email);
  auto added =
      post("/organizations/" + organization_id_ + "/members", {{"email", email}, {"role", role}});
  // A request without an answer has status 0 and so throws as well.
  if (added.status < 200 || added.status > 299) {
    throw std::runtime_error("cannot add a member: " + added.body.dump());
  }
  return StoreClient(*service_, account.token, organization_id_);
}

Answer StoreClient::answer(const httplib::Result& result) const {
  if (!result) return {};
  return {result->status, body_of(result)};
}

Answer StoreClient::get(const std::string& path) const {
  return answer(service_->api().Get(path, bearer(token_, organization_id_)));
}

Answer StoreClient::post(const std::string& path, const Json& body) const {
  return answer(service_->api().Post(path, bearer(token_, organization_id_), body.dump(),
                                     "application/json"));
}

Answer StoreClient::patch(const std::string& path, const Json& body) const {
  return answer(service_->api().Patch(path, bearer(token_, organization_id_), body.dump(),
                                      "application/json"));
}

Answer StoreClient::del(const std::string& path) const {
  return answer(service_->api().Delete(path, bearer(token_, organization_id_)));
}

std::int64_t StoreClient::product(const Json& fields) const {
  auto created = post("/products", fields);
  EXPECT_EQ(created.status, 201) << created.body.dump();
  return created.body.value("id", std::int64_t{0});
}

std::int64_t StoreClient::stock(std::int64_t product_id, std::int64_t variation_id) const {
  auto product = get("/products/" + std::to_string(product_id));
  EXPECT_EQ(product.status, 200) << product.body.dump();
  // A variation_id of 0 means the product's own stock. A missing figure or an unknown variation
  // gives -1, which a test can tell from a real stock of 0.
  if (variation_id == 0) return product.body.value("stock", std::int64_t{-1});
  for (const auto& v : product.body["variations"]) {
    if (v["id"] == variation_id) return v["stock"];
  }
  return -1;
}

}  // namespace tavelo::testing
