#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::app {

// The tavelo: links handed to the application: the latest set is what the page reads with
// deep_link:get_current; sets that arrive while the window runs are also announced.
class DeepLinks {
 public:
  using Announce = std::function<void(const std::vector<std::string>&)>;

  // Keeps only links of the product's scheme; true when any was kept.
  bool receive(const std::vector<std::string>& urls);
  void set_announcer(Announce announce);
  std::optional<std::vector<std::string>> current() const;

 private:
  std::optional<std::vector<std::string>> current_;
  Announce announce_;
};

}  // namespace tavelo::app
