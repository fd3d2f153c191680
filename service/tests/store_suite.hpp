#pragma once

// One real service and one signed-in store admin shared by every test of a suite, started once
// because a service process and a sign-up cost far more than a test's own requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store_data_client.hpp"

namespace tavelo::testing {

// `Suite::kHint` names the admin's account and stores.
template <class Suite>
class StoreSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<ServiceProcess>();
    owner = std::make_unique<StoreClient>(*service, Suite::kHint);
  }
  static void TearDownTestSuite() {
    owner.reset();
    service.reset();
  }
  // A new store of the same admin, so that a test sees only the records it makes.
  static StoreClient fresh_store() {
    static int n = 0;
    return owner->another_store("Toko " + std::string(Suite::kHint) + " " + std::to_string(++n));
  }

  static inline std::unique_ptr<ServiceProcess> service;
  static inline std::unique_ptr<StoreClient> owner;
};

}  // namespace tavelo::testing
