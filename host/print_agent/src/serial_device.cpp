/*
 * Opens a printer's serial device in raw mode and turns failures into messages for the user.
 * open_backend first checks the id with is_printer_path, then calls open_once until one try
 * succeeds or the tries run out. The last failure alone decides the message. On success the
 * descriptor moves into the OpenPrinter that the caller gets.
 */
#include "serial_device.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include "serial_names.hpp"
#include "system_error.hpp"

namespace tavelo::print_agent {
namespace {

// Four tries have three pauses between them, so a printer that keeps failing costs at least 3 *
// 350 = 1050 ms.
constexpr int kOpenAttempts = 4;
constexpr auto kRetryPause = std::chrono::milliseconds(350);

#ifdef __APPLE__
constexpr tcflag_t kHardwareFlowControl = CCTS_OFLOW | CRTS_IFLOW;
#else
constexpr tcflag_t kHardwareFlowControl = CRTSCTS;
#endif

struct AttemptFailure {
  int error_number;
  bool while_opening;  // the open call itself failed, as opposed to configuring the device
};

std::expected<UniqueFd, AttemptFailure> open_once(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the device
  // from becoming the controlling terminal.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  if (!fd) return std::unexpected(AttemptFailure{errno, true});
  // Keeps browsers (Web Serial) and other programs off the device while we hold it.
  ::ioctl(fd.get(), TIOCEXCL);
  termios attributes{};
  if (::tcgetattr(fd.get(), &attributes) == 0) {
    ::cfmakeraw(&attributes);
    // CSIZE covers several bits, so it is cleared before CS8 is set.
    attributes.c_cflag &= ~(CSIZE | CSTOPB | PARENB | CREAD | CLOCAL | kHardwareFlowControl);
    attributes.c_cflag |= CS8 | CREAD | CLOCAL;
    ::cfsetispeed(&attributes, B9600);
    ::cfsetospeed(&attributes, B9600);
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    if (::tcsetattr(fd.get(), TCSANOW, &attributes) != 0) {
      return std::unexpected(AttemptFailure{errno, false});
    }
  }
  // A device without terminal attributes is used with whatever settings it has.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd.get(), TIOCMBIS, &lines);
  return fd;
}

}  // namespace

bool is_printer_path(const std::string& printer_id, const std::string& directory) {
  // With "/dev", the id "/dev/rfcomm0" leaves "rfcomm0", while "/dev/../x" leaves "../x" and fails
  // on its slash. A NUL is refused because open would stop there and see a shorter path than the
  // one checked.
  const std::string prefix = directory + "/";
  if (!printer_id.starts_with(prefix)) return false;
  const std::string_view entry = std::string_view(printer_id).substr(prefix.size());
  return !entry.empty() && entry.find('/') == std::string_view::npos &&
         entry.find('\0') == std::string_view::npos &&
         platform_names::is_thermal_serial_name(entry);
}

std::expected<OpenPrinter, std::string> open_backend(const ThermalPrinter& printer,
                                                     const std::string& directory) {
  if (!is_printer_path(printer.id, directory)) return std::unexpected("Printer tidak valid.");
  AttemptFailure last{0, false};
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kRetryPause);
    auto device = open_once(printer.id);
    if (device) return OpenPrinter{.printer = printer, .device = std::move(*device)};
    last = device.error();
  }
  // EBUSY from configuring the device does not count as a lock held by another program.
  if (last.while_opening && last.error_number == EBUSY) {
    return std::unexpected(
        "Printer sedang dikunci aplikasi lain (browser Chrome/Dia). Tutup tab Tavelo di browser "
        "itu, lalu Hubungkan dari aplikasi Tavelo.");
  }
  return std::unexpected("Tidak dapat membuka printer: " + system_error_text(last.error_number) +
                         ". Pastikan printer menyala dan sudah dipasangkan di Bluetooth.");
}

}  // namespace tavelo::print_agent
