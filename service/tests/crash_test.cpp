// Sales survive a hard kill: every sale the service acknowledged is there after a restart on
// the same data, repeats of any key are answered from storage, and stock matches the sales.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "store_data_client.hpp"

namespace tavelo::testing {
namespace {

TEST(Crash, AcknowledgedSalesSurviveKillNine) {
  auto data_dir =
      std::filesystem::temp_directory_path() / ("tavelo-crash-" + std::to_string(getpid()));
  std::filesystem::remove_all(data_dir);
  const int initial = 100000;
  std::string token;
  std::string organization_id;
  std::int64_t product = 0;
  std::map<std::string, std::int64_t> acknowledged;  // key -> sale id
  std::vector<std::string> attempted;
  {
    ServiceProcess first({"--data-dir", data_dir.string()});
    StoreClient store(first, "crash");
    token = store.token();
    organization_id = store.organization_id();
    product = store.product({{"name", "Kopi"}, {"price", 1000}, {"stock", initial}});
    pid_t pid = first.pid();
    ASSERT_GT(pid, 0);

    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::vector<std::thread> sellers;
    for (int t = 0; t < 4; ++t) {
      sellers.emplace_back([&, t] {
        for (int i = 0; !stop; ++i) {
          auto key = "crash-" + std::to_string(t) + "-" + std::to_string(i);
          {
            std::lock_guard lock(mutex);
            attempted.push_back(key);
          }
          auto answer = store.post(
              "/transactions",
              {{"items", {{{"product_id", product}, {"quantity", 1}}}}, {"idempotency_key", key}});
          if (answer.status == 201) {
            std::lock_guard lock(mutex);
            acknowledged[key] = answer.body["id"];
          } else if (answer.status == 0) {
            return;  // the service is gone
          }
        }
      });
    }
    // Kill it once a good number of sales went through, while the sellers keep sending.
    for (int waited = 0; waited < 3000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::lock_guard lock(mutex);
      if (acknowledged.size() >= 150) break;
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    stop = true;
    for (auto& s : sellers) s.join();
    first.terminate();
  }

  ServiceProcess second({"--data-dir", data_dir.string()});
  auto client = second.api();
  auto headers = bearer(token, organization_id);
  for (const auto& [key, id] : acknowledged) {
    auto detail = client.Get("/transactions/" + std::to_string(id), headers);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->status, 200) << key;
  }
  // Every attempted key is now either stored (repeat: 200) or new (201); either way each key
  // stands for exactly one sale of one piece.
  for (const auto& key : attempted) {
    auto answer = client.Post(
        "/transactions", headers,
        Json({{"items", {{{"product_id", product}, {"quantity", 1}}}}, {"idempotency_key", key}})
            .dump(),
        "application/json");
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->status == 200 || answer->status == 201) << answer->body;
    auto it = acknowledged.find(key);
    if (it != acknowledged.end()) {
      EXPECT_EQ(answer->status, 200);
      EXPECT_EQ(body_of(answer)["id"], it->second);
    }
  }
  auto stored = client.Get("/products/" + std::to_string(product), headers);
  ASSERT_TRUE(stored);
  EXPECT_EQ(
      body_of(stored)["stock"].get<std::int64_t>() + static_cast<std::int64_t>(attempted.size()),
      initial);
  second.terminate();
  std::filesystem::remove_all(data_dir);
}

}  // namespace
}  // namespace tavelo::testing
