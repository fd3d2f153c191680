#pragma once

// The same sale sent several times at once, and what must come of it: one sale.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "store_data_client.hpp"

namespace tavelo::testing {

// Runs send(i) for every i below `count`, each on its own thread, all at once.
template <class Send>
std::vector<Answer> sent_at_once(std::size_t count, Send send) {
  std::vector<Answer> answers(count);
  std::vector<std::thread> senders;
  for (std::size_t i = 0; i < count; ++i) senders.emplace_back([&, i] { answers[i] = send(i); });
  for (auto& sender : senders) sender.join();
  return answers;
}

// Exactly one answer created the sale; every other one replayed that same sale.
inline void expect_one_sale(const std::vector<Answer>& answers) {
  std::set<std::int64_t> ids;
  int created = 0;
  for (const auto& a : answers) {
    ASSERT_TRUE(a.status == 201 || a.status == 200) << a.status << " " << a.body.dump();
    created += a.status == 201;
    ids.insert(a.body["id"].get<std::int64_t>());
  }
  EXPECT_EQ(created, 1);
  EXPECT_EQ(ids.size(), 1u);
}

}  // namespace tavelo::testing
