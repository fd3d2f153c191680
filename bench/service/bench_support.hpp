#pragma once

// What the service benchmarks share: their command line, latency percentiles, figures for
// bench/service/run.sh and store creation through the real service.

#include <string>
#include <vector>

#include "service_process.hpp"

namespace tavelo::bench {

// --database sqlite (the default: the service's embedded database) or a PostgreSQL URL whose
// role may create databases; --figures FILE appends each figure to FILE as
// "measure<TAB>value<TAB>goal" lines. What is left are the benchmark's own arguments.
struct Options {
  std::string database = "sqlite";
  std::string figures;
  std::vector<std::string> rest;
  int number(std::size_t at, int otherwise) const {
    return at < rest.size() ? std::stoi(rest[at]) : otherwise;
  }
};
Options parse_options(int argc, char** argv);

// The `p` quantile (0.5 for the median) of `values`, nearest rank.
double percentile(std::vector<double> values, double p);

// Figures for the side-by-side table; nothing is written without a file.
class Figures {
 public:
  explicit Figures(std::string file) : file_(std::move(file)) {}
  void add(const std::string& measure, double value, const std::string& goal = "") const;

 private:
  std::string file_;
};

// A new store of the signed-in account; returns its id.
std::string create_store(const testing::ServiceProcess& service, const std::string& token,
                         const std::string& name);

}  // namespace tavelo::bench
