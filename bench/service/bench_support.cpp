/*
 * Gives the benchmarks their shared plumbing: argument parsing, percentiles, an append-only
 * figures file and store creation over the service's API. Failures are thrown as exceptions for
 * the caller to report.
 */
#include "bench_support.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace tavelo::bench {

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag in last place has no value to take, so it lands in `rest` like any other argument.
    if ((arg == "--database" || arg == "--figures") && i + 1 < argc) {
      (arg == "--database" ? options.database : options.figures) = argv[++i];
    } else {
      options.rest.push_back(arg);
    }
  }
  return options;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) throw std::runtime_error("no values to take a percentile of");
  std::sort(values.begin(), values.end());
  // Adding 0.5 rounds to the nearest index: for 200 values and p = 0.99, 0.99 x 199 + 0.5 =
  // 197.51, so index 197.
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

void Figures::add(const std::string& measure, double value, const std::string& goal) const {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::app);
  out << measure << '\t' << value << '\t' << goal << '\n';
  if (!out) throw std::runtime_error("cannot write " + file_);
}

std::string create_store(const testing::ServiceProcess& service, const std::string& token,
                         const std::string& name) {
  auto res = service.api().Post("/organizations", testing::bearer(token),
                                testing::Json({{"name", name}}).dump(), "application/json");
  // `res` is empty when no answer came, so it is tested before the status.
  if (!res || res->status != 201) throw std::runtime_error("cannot create a store");
  return testing::Json::parse(res->body)["id"];
}

}  // namespace tavelo::bench
