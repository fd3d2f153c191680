// A stand-in for a Bluetooth serial printer in the host's end to end tests: opens a
// pseudo-terminal, links its device side at the given path (for example <devices>/rfcomm0),
// prints the device's own path on one line once ready, then appends every byte written to the
// device to the capture file until it is terminated.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "unique_fd.hpp"

namespace {

using tavelo::print_agent::UniqueFd;

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pty_printer <link path> <capture file>\n");
    return 2;
  }
  int controller_fd = -1;
  int device_fd = -1;
  if (::openpty(&controller_fd, &device_fd, nullptr, nullptr, nullptr) != 0) {
    std::perror("pty_printer: openpty");
    return 1;
  }
  const UniqueFd controller(controller_fd);
  // Held open for the whole run, so reading the controller side blocks instead of failing
  // while the host has not opened the printer yet or has closed it.
  const UniqueFd device(device_fd);
  const std::string device_path = ::ttyname(device.get());
  std::error_code error;
  std::filesystem::create_symlink(device_path, argv[1], error);
  if (error) {
    std::fprintf(stderr, "pty_printer: cannot link %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  const UniqueFd capture(::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!capture) {
    std::perror("pty_printer: capture file");
    return 1;
  }
  std::printf("%s\n", device_path.c_str());
  std::fflush(stdout);

  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(controller.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      std::fprintf(stderr, "pty_printer: the pseudo-terminal closed\n");
      return 1;
    }
    if (!write_all(capture.get(), buffer, static_cast<std::size_t>(count))) {
      std::perror("pty_printer: capture");
      return 1;
    }
  }
}
