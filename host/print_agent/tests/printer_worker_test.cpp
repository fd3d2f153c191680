/*
 * Runs the printer worker against pseudo-terminals and checks both its replies and the exact bytes
 * that reach the device. The worker holds at most one connection between jobs: a print that has to
 * open the device sends a preamble first, and a print on the held connection sends the receipt
 * alone. Asking for another printer replaces the connection only if the new one opens, while a
 * failed write or a disconnect ends it. After most jobs the tests ask for the status as well,
 * since a right reply with a wrong held state would spoil the next job.
 */
#include "printer_worker.hpp"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "relay.hpp"
#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"
#include "support/test_worker.hpp"

namespace tavelo::print_agent {
namespace {

using testing::connect_to;
using testing::DeviceDir;
using testing::print_failure;
using testing::PtyPrinter;
using testing::status_of;
using testing::TestWorker;
using Bytes = std::vector<std::uint8_t>;

// A receipt longer than one chunk, holding the bytes a terminal would otherwise translate.
Bytes receipt(std::uint8_t fill, std::size_t size = 200) {
  // The size must be at least 6, as the first six bytes are overwritten without a check.
  Bytes bytes(size, fill);
  bytes[0] = 0x1B;
  bytes[1] = 0x40;
  bytes[2] = 0x0A;
  bytes[3] = 0x0D;
  bytes[4] = 0x00;
  bytes[5] = 0xFF;
  return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The 64 zero bytes expected ahead of a receipt when the print itself opens the device.
const Bytes kPreamble(64, 0x00);

bool connects(const TestWorker& worker, const std::string& id) {
  return std::holds_alternative<ThermalPrinter>(connect_to(worker, id));
}

ThermalPrinter record_of(const PtyPrinter& pty, const std::string& entry) {
  return {.id = pty.id(), .name = "Printer Bluetooth (" + entry + ")", .connection = "Bluetooth"};
}

TEST(PrinterWorker, ColdPrintSendsThePreambleAndAWarmPrintOnlyTheReceipt) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  TestWorker worker;
  EXPECT_EQ(status_of(worker), (AgentStatus{.ok = true, .connected = false, .printer = {}}));

  const Bytes first = receipt('A');
  EXPECT_EQ(print_failure(worker, printer.id(), first), std::nullopt);
  // 64 bytes of preamble and 200 of receipt make 264.
  EXPECT_EQ(printer.wait_for_bytes(264), concat({kPreamble, first}));
  EXPECT_EQ(status_of(worker),
            (AgentStatus{.ok = true, .connected = true, .printer = record_of(printer, "rfcomm0")}));

  // The held connection is used as it is: no discovery, so a vanished entry does not matter.
  std::filesystem::remove(dir.path() / "rfcomm0");
  const Bytes second = receipt('B', 65);
  EXPECT_EQ(print_failure(worker, printer.id(), second), std::nullopt);
  // The count runs over all that was received: 264 and 65 more make 329, with no second preamble.
  EXPECT_EQ(printer.wait_for_bytes(329), concat({kPreamble, first, second}));
}

TEST(PrinterWorker, PrintWithoutIdUsesTheOnlyPrinterAndKeepsIt) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm4");
  TestWorker worker;
  EXPECT_EQ(print_failure(worker, "", receipt('C', 10)), std::nullopt);
  // The held printer serves this print, so the total is 64 + 10 + 10 = 84 bytes with one preamble.
  EXPECT_EQ(print_failure(worker, "", receipt('D', 10)), std::nullopt);
  EXPECT_EQ(printer.wait_for_bytes(84), concat({kPreamble, receipt('C', 10), receipt('D', 10)}));
  EXPECT_EQ(status_of(worker).printer, record_of(printer, "rfcomm4"));
}

TEST(PrinterWorker, ReceiptSizeIsCheckedBeforeAnyDeviceIsTouched) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  TestWorker worker;
  // Zero and one byte above the largest accepted size, 131072.
  for (const std::size_t size : {std::size_t{0}, std::size_t{131073}}) {
    EXPECT_EQ(print_failure(worker, printer.id(), Bytes(size, 1)), "Isi struk tidak valid.");
  }
  // Opening a printer marks its terminal for exclusive use, so a mark still at 0 here shows that
  // the worker refused the receipt without opening the device.
  int exclusive = 0;
  ::ioctl(printer.device_side(), TIOCGEXCL, &exclusive);
  EXPECT_EQ(exclusive, 0);
  EXPECT_FALSE(status_of(worker).connected);
  EXPECT_TRUE(printer.received().empty());
}

TEST(PrinterWorker, LargestReceiptIsWrittenWhole) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  TestWorker worker;
  Bytes largest(131072);
  // The cast keeps the low eight bits, and since 7 is odd the pattern goes through all 256 values
  // before it repeats. A short run of lost or swapped bytes therefore changes the comparison.
  for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<std::uint8_t>(i * 7);
  // Pacing alone takes over 16 seconds here; a loaded machine may need more than the usual wait.
  const auto reply =
      dispatch(worker.sender(), PrintJob{printer.id(), largest}, std::chrono::minutes(2));
  ASSERT_TRUE(reply.has_value());
  EXPECT_FALSE(std::get<DoneReply>(*reply).failure.has_value());
  EXPECT_EQ(printer.wait_for_bytes(64 + largest.size()), concat({kPreamble, largest}));
}

TEST(PrinterWorker, SwitchesPrinterOnlyWhenTheNewOneOpens) {
  DeviceDir dir;
  PtyPrinter first(dir, "rfcomm0");
  PtyPrinter third(dir, "rfcomm2");
  // A link to a missing target: the entry is found in the directory, but opening it fails.
  dir.add_link("rfcomm1", dir.path() / "switched-off");
  TestWorker worker;
  ASSERT_EQ(connect_to(worker, first.id()),
            (std::variant<ThermalPrinter, Failure>(record_of(first, "rfcomm0"))));
  // A pseudo-terminal shows a hang-up only when the last descriptor on its device side is closed,
  // so the test gives up its own before it waits for the worker to close.
  first.release_device_side();

  EXPECT_EQ(print_failure(worker, dir.id("rfcomm1"), receipt('X')),
            "Tidak dapat membuka printer: No such file or directory (os error 2). Pastikan "
            "printer menyala dan sudah dipasangkan di Bluetooth.");
  // The old connection must outlive the failed attempt, for a print as well as for the connect
  // that follows.
  EXPECT_EQ(status_of(worker).printer, record_of(first, "rfcomm0"));
  const auto failed = connect_to(worker, dir.id("rfcomm1"));
  EXPECT_TRUE(std::holds_alternative<Failure>(failed));
  EXPECT_EQ(status_of(worker).printer, record_of(first, "rfcomm0"));

  EXPECT_EQ(print_failure(worker, third.id(), receipt('Y')), std::nullopt);
  EXPECT_EQ(third.wait_for_bytes(264), concat({kPreamble, receipt('Y')}));
  EXPECT_EQ(status_of(worker).printer, record_of(third, "rfcomm2"));
  // Once the third printer is open the first is let go, and none of the receipts meant for the
  // others may have reached it.
  EXPECT_TRUE(first.wait_until_device_closed());
  EXPECT_TRUE(first.received().empty());
}

TEST(PrinterWorker, ConnectingTheConnectedPrinterKeepsItsConnection) {
  DeviceDir dir;
  PtyPrinter held(dir, "rfcomm0");
  TestWorker worker;
  ASSERT_TRUE(connects(worker, held.id()));

  // The entry now leads elsewhere; only a reopen would reach the other device.
  PtyPrinter other(dir, "other");
  std::filesystem::remove(dir.path() / "rfcomm0");
  dir.add_link("rfcomm0", other.device_path());
  ASSERT_TRUE(connects(worker, held.id()));
  EXPECT_EQ(print_failure(worker, held.id(), receipt('Z')), std::nullopt);
  // Exactly the 200 receipt bytes arrive: neither connect sent a preamble, and the print found the
  // connection open.
  EXPECT_EQ(held.wait_for_bytes(200), receipt('Z'));
  EXPECT_TRUE(other.received().empty());
}

TEST(PrinterWorker, FailedWriteLeavesTheWorkerDisconnected) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  TestWorker worker;
  ASSERT_TRUE(connects(worker, printer.id()));
  printer.switch_off();
  EXPECT_EQ(print_failure(worker, printer.id(), receipt('Q')),
            "Gagal mengirim struk ke printer: Input/output error (os error 5)");
  // A connection that failed to write is dropped at once, so the status must not go on naming the
  // printer.
  EXPECT_EQ(status_of(worker), (AgentStatus{.ok = true, .connected = false, .printer = {}}));
}

TEST(PrinterWorker, DisconnectClosesTheDevice) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  TestWorker worker;
  ASSERT_TRUE(std::holds_alternative<ThermalPrinter>(connect_to(worker, std::nullopt)));
  printer.release_device_side();
  EXPECT_FALSE(std::get<DoneReply>(worker.run(DisconnectJob{})).failure.has_value());
  EXPECT_TRUE(printer.wait_until_device_closed());
  EXPECT_FALSE(status_of(worker).connected);
  // Disconnecting with nothing connected also succeeds, so callers need not ask for the status
  // first.
  EXPECT_FALSE(std::get<DoneReply>(worker.run(DisconnectJob{})).failure.has_value());
}

TEST(PrinterWorker, ListAndSelectionFailuresReachTheCaller) {
  DeviceDir dir;
  TestWorker worker;
  // No bound port and no BlueZ on this test's system bus: the user learns why.
  EXPECT_EQ(std::get<Failure>(connect_to(worker, std::nullopt)).message,
            "Layanan Bluetooth sistem (BlueZ) tidak berjalan. Nyalakan layanan Bluetooth, lalu "
            "Hubungkan lagi.");
  // Created in reverse order, so the sorted list below cannot come from the order of creation.
  // "(rfcomm1)" sorts before "(rfcomm11)" because ")" comes before "1" in byte order.
  PtyPrinter second(dir, "rfcomm11");
  PtyPrinter first(dir, "rfcomm1");
  EXPECT_EQ(std::get<Failure>(connect_to(worker, std::nullopt)).message,
            "Pilih printer di Pengaturan → Printer struk terlebih dahulu.");
  EXPECT_EQ(print_failure(worker, dir.id("rfcomm5"), receipt('R')),
            "Printer tidak ditemukan atau sudah terputus. Nyalakan printer, lalu Hubungkan lagi.");
  const auto listed = std::get<PrinterListReply>(worker.run(ListJob{})).outcome;
  EXPECT_EQ(
      std::get<std::vector<ThermalPrinter>>(listed),
      (std::vector<ThermalPrinter>{record_of(first, "rfcomm1"), record_of(second, "rfcomm11")}));
  EXPECT_FALSE(status_of(worker).connected);

  // The worker is already running, so this works only because the directory is looked up again for
  // the listing.
  setenv("TAVELO_DEVICE_DIR", (dir.path() / "missing").c_str(), 1);
  const auto unreadable = std::get<PrinterListReply>(worker.run(ListJob{})).outcome;
  EXPECT_EQ(std::get<Failure>(unreadable).message, "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace tavelo::print_agent
