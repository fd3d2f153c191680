// Two service processes on the same data behave as one: parallel sales spread over both never
// sell more than the stock, one idempotency key sent to both makes one sale, a hard kill of one
// of them under load loses no sale either acknowledged, two stores sell at once while a member
// joins both, and a store deleted while its sales are under way leaves none of them behind.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "one_sale_at_once.hpp"
#include "store_data_client.hpp"

namespace tavelo::testing {
namespace {

Json sale(std::int64_t product_id, int quantity, const std::string& key) {
  return {{"items", {{{"product_id", product_id}, {"quantity", quantity}}}},
          {"payment_method", "cash"},
          {"idempotency_key", key}};
}

class TwoInstances : public ::testing::Test {
 protected:
  TwoInstances() : first_(), second_(SameDataAs{first_}), store_(first_, "dua-instans") {}

  // Sends a sale of the store's admin to either instance.
  Answer post_sale(const ServiceProcess& service, const Json& body) const {
    return post_sale(service, store_, body);
  }
  static Answer post_sale(const ServiceProcess& service, const StoreClient& store,
                          const Json& body) {
    auto client = service.api();
    auto result = client.Post("/transactions", bearer(store.token(), store.organization_id()),
                              body.dump(), "application/json");
    if (!result) return {};
    return {result->status, body_of(result)};
  }

  std::int64_t stock_seen_by(const ServiceProcess& service, std::int64_t product) const {
    auto client = service.api();
    auto result = client.Get("/products/" + std::to_string(product),
                             bearer(store_.token(), store_.organization_id()));
    EXPECT_TRUE(result && result->status == 200);
    return body_of(result)["stock"].get<std::int64_t>();
  }

  const ServiceProcess& instance(int n) const { return n % 2 == 0 ? first_ : second_; }

  ServiceProcess first_;
  ServiceProcess second_;
  StoreClient store_;
};

TEST_F(TwoInstances, ParallelSalesOnBothNeverTakeStockBelowZero) {
  const int initial = 12;
  const int threads = 8;
  const int per_thread = 5;
  auto kopi = store_.product({{"name", "Kopi"}, {"price", 1000}, {"stock", initial}});
  std::atomic<int> sold{0};
  std::atomic<int> refused{0};
  std::atomic<int> other{0};
  std::vector<std::thread> sellers;
  for (int t = 0; t < threads; ++t) {
    sellers.emplace_back([&, t] {
      for (int i = 0; i < per_thread; ++i) {
        auto key = "dua-" + std::to_string(t) + "-" + std::to_string(i);
        auto a = post_sale(instance(t + i), sale(kopi, 1, key));
        if (a.status == 201) {
          ++sold;
        } else if (a.status == 409 && a.body["error"] == "Stok Kopi tidak cukup.") {
          ++refused;
        } else {
          ++other;
          ADD_FAILURE() << a.status << " " << a.body.dump();
        }
      }
    });
  }
  for (auto& s : sellers) s.join();
  EXPECT_EQ(other.load(), 0);
  EXPECT_EQ(sold.load(), initial);
  EXPECT_EQ(refused.load(), threads * per_thread - initial);
  EXPECT_EQ(stock_seen_by(first_, kopi), 0);
  EXPECT_EQ(stock_seen_by(second_, kopi), 0);
  auto movements =
      store_.get("/inventory/movements?product_id=" + std::to_string(kopi) + "&limit=200");
  ASSERT_EQ(movements.status, 200);
  EXPECT_EQ(movements.body.size(), static_cast<std::size_t>(initial));
  for (const auto& m : movements.body) EXPECT_GE(m["stock_after"].get<int>(), 0);
}

TEST_F(TwoInstances, OneKeySentToBothAtOnceMakesOneSale) {
  auto kopi = store_.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 10}});
  expect_one_sale(sent_at_once(8, [&](std::size_t i) {
    return post_sale(instance(static_cast<int>(i)), sale(kopi, 3, "satu-kunci"));
  }));
  EXPECT_EQ(stock_seen_by(first_, kopi), 7);
  EXPECT_EQ(stock_seen_by(second_, kopi), 7);
}

TEST_F(TwoInstances, KillNineOfOneUnderLoadLosesNoAcknowledgedSale) {
  const int initial = 100000;
  auto kopi = store_.product({{"name", "Kopi"}, {"price", 1000}, {"stock", initial}});
  std::mutex mutex;
  std::map<std::string, std::int64_t> acknowledged;  // key -> sale id
  std::vector<std::string> attempted;
  std::atomic<bool> stop{false};
  std::vector<std::thread> sellers;
  for (int t = 0; t < 4; ++t) {
    sellers.emplace_back([&, t] {
      for (int i = 0; !stop; ++i) {
        auto key = "mati-" + std::to_string(t) + "-" + std::to_string(i);
        {
          std::lock_guard lock(mutex);
          attempted.push_back(key);
        }
        auto a = post_sale(instance(t), sale(kopi, 1, key));
        if (a.status == 201) {
          std::lock_guard lock(mutex);
          acknowledged[key] = a.body["id"];
        } else if (a.status == 0) {
          return;  // the killed instance
        }
      }
    });
  }
  for (int waited = 0; waited < 3000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(mutex);
    if (acknowledged.size() >= 150) break;
  }
  ASSERT_EQ(kill(first_.pid(), SIGKILL), 0);
  // The survivor keeps selling a little while after the kill.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  stop = true;
  for (auto& s : sellers) s.join();
  first_.terminate();
  ASSERT_GE(acknowledged.size(), 150u);

  auto client = second_.api();
  auto headers = bearer(store_.token(), store_.organization_id());
  for (const auto& [key, id] : acknowledged) {
    auto detail = client.Get("/transactions/" + std::to_string(id), headers);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->status, 200) << key;
  }
  // Sent again, every attempted key is stored (200) or new (201): each stands for one piece.
  for (const auto& key : attempted) {
    auto a = post_sale(second_, sale(kopi, 1, key));
    ASSERT_TRUE(a.status == 200 || a.status == 201) << a.status << " " << a.body.dump();
    auto it = acknowledged.find(key);
    if (it != acknowledged.end()) {
      EXPECT_EQ(a.status, 200) << key;
      EXPECT_EQ(a.body["id"], it->second) << key;
    }
  }
  EXPECT_EQ(stock_seen_by(second_, kopi) + static_cast<std::int64_t>(attempted.size()), initial);
}

// Each store's sales take their own turns, the new member's joining takes the store's: none of
// them may lose or double another's work, whichever instance it runs on.
TEST_F(TwoInstances, TwoStoresSellAtOnceWhileAMemberJoinsBoth) {
  const int initial = 10;
  auto other = store_.another_store("toko-kedua");
  const StoreClient* stores[] = {&store_, &other};
  std::int64_t products[2];
  for (int s = 0; s < 2; ++s) {
    products[s] = stores[s]->product({{"name", "Kopi"}, {"price", 1000}, {"stock", initial}});
  }
  auto joining = sign_up(second_, fresh_email("anggota"));
  std::atomic<int> sold[2] = {0, 0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t) {
    workers.emplace_back([&, t] {
      int s = t % 2;
      for (int i = 0; i < 3; ++i) {
        auto key = "toko-" + std::to_string(t) + "-" + std::to_string(i);
        auto a = post_sale(instance(t / 2), *stores[s], sale(products[s], 1, key));
        if (a.status == 201) {
          ++sold[s];
        } else if (a.status != 409) {
          ADD_FAILURE() << a.status << " " << a.body.dump();
        }
      }
    });
  }
  for (int s = 0; s < 2; ++s) {
    workers.emplace_back([&, s] {
      auto client = instance(s).api();
      auto added = client.Post(
          "/organizations/" + stores[s]->organization_id() + "/members", bearer(stores[s]->token()),
          Json({{"email", joining.email}, {"role", "admin"}}).dump(), "application/json");
      ASSERT_TRUE(added);
      EXPECT_EQ(added->status, 201) << added->body;
    });
  }
  for (auto& w : workers) w.join();
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(sold[s].load(), initial);
    EXPECT_EQ(stores[s]->stock(products[s]), 0);
    // The new member sees the store, with every sale of it, from either instance.
    for (int n = 0; n < 2; ++n) {
      auto client = instance(n).api();
      auto page = client.Get("/transactions/page?limit=50",
                             bearer(joining.token, stores[s]->organization_id()));
      ASSERT_TRUE(page);
      ASSERT_EQ(page->status, 200) << page->body;
      EXPECT_EQ(body_of(page)["data"].size(), static_cast<std::size_t>(initial));
    }
  }
}

// Sales under way on both instances when the store goes: each either was made before (201) or
// finds no store (404); none fails otherwise, and nothing of the store is left behind.
TEST_F(TwoInstances, AStoreDeletedWhileItsSalesAreUnderWayLeavesNoneBehind) {
  auto kopi = store_.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 100000}});
  std::atomic<int> made{0};
  std::atomic<bool> deleted{false};
  std::atomic<int> after_deletion{0};
  std::vector<std::thread> sellers;
  for (int t = 0; t < 6; ++t) {
    sellers.emplace_back([&, t] {
      for (int i = 0; after_deletion < 20; ++i) {
        auto a = post_sale(instance(t),
                           sale(kopi, 1, "hapus-" + std::to_string(t) + "-" + std::to_string(i)));
        if (deleted) ++after_deletion;
        if (a.status == 201) {
          ++made;
        } else if (a.status != 404 || a.body["error"] != "Toko tidak ditemukan.") {
          ADD_FAILURE() << a.status << " " << a.body.dump();
          return;
        }
      }
    });
  }
  while (made < 20) std::this_thread::yield();
  auto gone = store_.del("/organizations/" + store_.organization_id());
  deleted = true;
  EXPECT_EQ(gone.status, 200) << gone.body.dump();
  for (auto& s : sellers) s.join();
  auto db = first_.open_database();
  auto left = db::transact(*db, db::Access::read, [&](db::Connection& c) {
    return c.query(
        "SELECT (SELECT COUNT(*) FROM transactions WHERE organization_id = ?) AS sales, "
        "(SELECT COUNT(*) FROM stock_movements WHERE organization_id = ?) AS movements",
        {store_.organization_id(), store_.organization_id()});
  });
  ASSERT_TRUE(left) << left.error();
  EXPECT_EQ(left->front().integer("sales"), 0);
  EXPECT_EQ(left->front().integer("movements"), 0);
}

}  // namespace
}  // namespace tavelo::testing
