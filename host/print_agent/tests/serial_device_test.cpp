/*
 * Tests the opening of a printer's device: which ids are accepted, how the terminal is set up and
 * what the user is told on failure. A pseudo-terminal gives the tests both ends, so they can read
 * the settings on the opened descriptor and see exclusive use and arriving bytes from the other
 * end. The id must name a printer entry directly inside the given directory, and this is checked
 * before a device is opened. The last test needs a second process, because exclusive use does not
 * stop a privileged one.
 */
#include "serial_device.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"

namespace tavelo::print_agent {
namespace {

using testing::DeviceDir;
using testing::PtyPrinter;

ThermalPrinter printer_for(const std::string& id) {
  return {.id = id, .name = "Printer", .connection = "Bluetooth"};
}

bool held_exclusively(int fd) {
  int exclusive = 0;
  // A descriptor that cannot answer the question counts as not held.
  return ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

TEST(SerialDevice, OpensExclusiveRaw8N1At9600InBlockingMode) {
  DeviceDir dir;
  PtyPrinter pty(dir, "rfcomm0");
  auto opened = open_backend(printer_for(pty.id()), dir.path().string());
  ASSERT_TRUE(opened.has_value()) << opened.error();
  const int fd = opened->device.get();
  EXPECT_EQ(opened->printer.id, pty.id());

  termios settings{};
  ASSERT_EQ(::tcgetattr(fd, &settings), 0);
  EXPECT_EQ(::cfgetospeed(&settings), B9600);
  EXPECT_EQ(::cfgetispeed(&settings), B9600);
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
  EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  // With both values at 0 a read returns at once with whatever is there, even nothing, so waiting
  // for a silent printer cannot hang.
  EXPECT_EQ(settings.c_cc[VMIN], 0);
  EXPECT_EQ(settings.c_cc[VTIME], 0);
  // Writes must wait for room in the terminal's buffer; with O_NONBLOCK left on they would fail
  // with EAGAIN when it is full.
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_TRUE(held_exclusively(pty.device_side()));

  // Raw output: a line feed reaches the printer as one byte, not as CR LF.
  const std::uint8_t bytes[] = {0x1B, 0x40, 0x0A};
  ASSERT_EQ(::write(fd, bytes, sizeof bytes), 3);
  EXPECT_EQ(pty.wait_for_bytes(3), (std::vector<std::uint8_t>{0x1B, 0x40, 0x0A}));
}

TEST(SerialDevice, RefusesIdsOutsideTheDeviceDirectoryWithoutTouchingAnyDevice) {
  DeviceDir dir;
  PtyPrinter inside(dir, "rfcomm0");
  PtyPrinter misnamed(dir, "ttyS0");
  std::filesystem::create_directory(dir.path() / "sub");
  std::filesystem::create_symlink(inside.device_path(), dir.path() / "sub" / "rfcomm1");
  const std::string parent_path = dir.path().parent_path().string();
  // Several of these would reach a real device if they were simply opened: through a subdirectory,
  // through "..", or by the terminal's own path. System calls end a path at the first zero byte,
  // so "rfcomm0", a zero byte and "x" would open rfcomm0 although the id is a different string.
  const std::string ids[] = {
      dir.id("sub/rfcomm1"),
      dir.path().string() + "/../" + dir.path().filename().string() + "/rfcomm0",
      dir.id("ttyS0"),
      dir.id(""),
      dir.path().string(),
      dir.id("rfcomm0") + std::string(1, '\0') + "x",
      std::string(dir.id("rfcomm0")).insert(dir.path().string().size() + 1, 1, '\0'),
      inside.device_path(),
      "rfcomm0",
  };
  for (const std::string& id : ids) {
    const auto opened = open_backend(printer_for(id), dir.path().string());
    ASSERT_FALSE(opened.has_value()) << id;
    EXPECT_EQ(opened.error(), "Printer tidak valid.") << id;
  }
  // The mark for exclusive use is still clear on both terminals, so neither was opened on the way
  // to the refusal.
  EXPECT_FALSE(held_exclusively(inside.device_side()));
  EXPECT_FALSE(held_exclusively(misnamed.device_side()));
}

TEST(SerialDevice, MissingDeviceFailsWithTheSystemText) {
  DeviceDir dir;
  dir.add_link("rfcomm5", dir.path() / "switched-off");
  const auto opened = open_backend(printer_for(dir.id("rfcomm5")), dir.path().string());
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error(),
            "Tidak dapat membuka printer: No such file or directory (os error 2). Pastikan "
            "printer menyala dan sudah dipasangkan di Bluetooth.");
}

TEST(SerialDevice, DeviceWithoutTerminalSettingsIsUsedAsItIs) {
  DeviceDir dir;
  // A plain file has no terminal settings to read or change. Opening must still succeed, in
  // blocking mode, and leave it writable.
  dir.add_file("rfcomm9");
  auto opened = open_backend(printer_for(dir.id("rfcomm9")), dir.path().string());
  ASSERT_TRUE(opened.has_value()) << opened.error();
  EXPECT_EQ(::fcntl(opened->device.get(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(::write(opened->device.get(), "x", 1), 1);
}

// Privileged processes ignore exclusive use, so the second opener runs as "nobody".
TEST(SerialDevice, DeviceHeldByAnotherProcessIsReportedAsLocked) {
  DeviceDir dir;
  int controller = -1;
  int device = -1;
  ASSERT_EQ(openpty(&controller, &device, nullptr, nullptr, nullptr), 0);
  const UniqueFd controller_fd(controller);
  const UniqueFd device_fd(device);
  ::fchmod(device, 0666);
  dir.add_link("rfcomm3", ttyname(device));
  const ThermalPrinter printer = printer_for(dir.id("rfcomm3"));
  // This open marks the terminal for exclusive use. The mode 0666 set above lets another user past
  // the file permissions, so the refusal comes from the mark and not from missing rights.
  auto holder = open_backend(printer, dir.path().string());
  ASSERT_TRUE(holder.has_value()) << holder.error();

  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    // The group must change first, since after setuid the process no longer has the right to
    // change it. Status 2 makes the parent's check of the exit status fail if privileges could not
    // be dropped.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const auto second = open_backend(printer, dir.path().string());
    // The result goes back through the pipe, because a failed expectation in the child would not
    // be counted in the parent. The child leaves with _exit, so it does not run the destructors
    // that clean up the parent's directory.
    const std::string message = second ? "opened" : second.error();
    (void)!::write(report[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string message;
  char buffer[512];
  // The loop ends when the last write end is closed, which is why the parent closed its own copy
  // first; otherwise the read would wait forever after the child's exit.
  for (ssize_t count; (count = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(report[0]);
  int child_status = 0;
  ::waitpid(child, &child_status, 0);
  ASSERT_TRUE(WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0);
  EXPECT_EQ(message,
            "Printer sedang dikunci aplikasi lain (browser Chrome/Dia). Tutup tab Tavelo di "
            "browser itu, lalu Hubungkan dari aplikasi Tavelo.");
}

}  // namespace
}  // namespace tavelo::print_agent
