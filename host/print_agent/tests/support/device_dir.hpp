#pragma once

#include <filesystem>
#include <string>

namespace tavelo::print_agent::testing {

// A temporary device directory that the agent is pointed at (TAVELO_DEVICE_DIR) while it lives.
class DeviceDir {
 public:
  DeviceDir();
  ~DeviceDir();
  DeviceDir(const DeviceDir&) = delete;
  DeviceDir& operator=(const DeviceDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The printer id of an entry: the directory, "/", the entry name.
  std::string id(const std::string& entry) const;
  void add_file(const std::string& entry) const;
  void add_link(const std::string& entry, const std::filesystem::path& target) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tavelo::print_agent::testing
