#pragma once

// A signed-in admin of a fresh store, talking JSON to the real service.

#include <string>

#include "service_process.hpp"

namespace tavelo::testing {

struct Answer {
  int status = 0;  // 0 when the request got no answer
  Json body;
};

class StoreClient {
 public:
  // Signs a new account up and creates a store it administers.
  explicit StoreClient(const ServiceProcess& service, const std::string& hint = "toko");
  // A new store of the same account.
  StoreClient another_store(const std::string& name) const;
  // Another account of the same store, with `role`.
  StoreClient member(const std::string& role) const;

  Answer get(const std::string& path) const;
  Answer post(const std::string& path, const Json& body) const;
  Answer patch(const std::string& path, const Json& body) const;
  Answer del(const std::string& path) const;

  // Creates a product and returns its id (fails the test when refused).
  std::int64_t product(const Json& fields) const;
  // Stock of a product, or of one of its variations.
  std::int64_t stock(std::int64_t product_id, std::int64_t variation_id = 0) const;

  const std::string& organization_id() const { return organization_id_; }
  const std::string& token() const { return token_; }

 private:
  StoreClient(const ServiceProcess& service, std::string token, std::string organization_id);
  Answer answer(const httplib::Result& result) const;

  const ServiceProcess* service_;
  std::string token_;
  std::string organization_id_;
};

}  // namespace tavelo::testing
