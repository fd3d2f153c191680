/*
 * Creates a uniquely named temporary directory, announces it through an environment variable, and
 * fills it with plain files or symbolic links on request. The destructor withdraws the variable
 * before deleting the tree.
 */
#include "support/device_dir.hpp"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace tavelo::print_agent::testing {

DeviceDir::DeviceDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-devices-XXXXXX");
  // mkdtemp overwrites the six X's in place, so `pattern` holds the real name only after this
  // call. The directory starts out accessible to its owner alone.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // Readable by an unprivileged child that tries the devices too.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
  setenv("TAVELO_DEVICE_DIR", path_.c_str(), 1);
}

DeviceDir::~DeviceDir() {
  unsetenv("TAVELO_DEVICE_DIR");
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string DeviceDir::id(const std::string& entry) const { return (path_ / entry).string(); }

void DeviceDir::add_file(const std::string& entry) const { std::ofstream(path_ / entry).flush(); }

void DeviceDir::add_link(const std::string& entry, const std::filesystem::path& target) const {
  std::filesystem::create_symlink(target, path_ / entry);
}

}  // namespace tavelo::print_agent::testing
