// Paired printers found through BlueZ (stood in by python-dbusmock on a private bus) and reached
// over their own RFCOMM link (stood in by a socket pair) on the channel their service records
// name (records built in memory), beside bound serial ports.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <mutex>

#include "support/bluez_stand_in.hpp"
#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"
#include "support/service_records.hpp"
#include "support/test_worker.hpp"

namespace tavelo::print_agent {
namespace {

using testing::BluezStandIn;
using testing::connect_to;
using testing::DeviceDir;
using testing::list_of;
using testing::print_failure;
using testing::PtyPrinter;
using testing::records_of;
using testing::service_record;
using testing::status_of;
using testing::TestWorker;
using Bytes = std::vector<std::uint8_t>;

// The loopback names built from this address differ only in form: the id below prefixes it with
// "bluetooth:", and the opener receives it parsed into six bytes.
constexpr const char* kPrinterAddress = "AA:BB:CC:DD:EE:01";
constexpr const char* kPrinterId = "bluetooth:AA:BB:CC:DD:EE:01";
constexpr const char* kSerialPortProfile = "00001101-0000-1000-8000-00805f9b34fb";
// What the printer must receive ahead of the receipt when the print job itself had to open the
// link. After an explicit connect the receipt is expected alone.
const Bytes kPreamble(64, 0x00);

const ThermalPrinter kKasirDepan{
    .id = kPrinterId, .name = "Kasir Depan", .connection = "Bluetooth"};

// The printer's side of every link the worker opens: its service records, which name channel 3
// for the serial port profile, and one end of a fresh socket pair for each connection.
class SocketPairPrinter {
 public:
  // Both callbacks capture `this`, so the printer must outlive the worker that holds them. The
  // tests declare the printer before the worker, which destroys the worker first.
  BluetoothLink link() { return {.serial_port_channel = channel_query(), .open_rfcomm = opener()}; }

  // Answers from records rebuilt on each call, so a change made through offer_serial_port() or
  // unreachable_with() takes effect at the next query.
  ChannelQuery channel_query() {
    return [this](const BluetoothAddress&) -> std::expected<std::optional<std::uint8_t>, int> {
      const std::lock_guard lock(mutex_);
      // Counted before the failure check, so failed queries show up in queried() as well.
      ++queried_;
      if (query_failure_ != 0) return std::unexpected(query_failure_);
      // The object push record on channel 9 comes first on purpose: a lookup that took the first
      // record's channel would yield 9, not 3. Without the serial port record only channel 9 is
      // left, which must not be used for printing.
      const ServiceRecords records = offers_serial_port_
                                         ? records_of({service_record(OBEX_OBJPUSH_SVCLASS_ID, 9),
                                                       service_record(SERIAL_PORT_SVCLASS_ID, 3)})
                                         : records_of({service_record(OBEX_OBJPUSH_SVCLASS_ID, 9)});
      return serial_port_channel(records.get());
    };
  }

  // Hands the worker one end of a new socket pair and keeps the other. The address and channel
  // asked for are noted before a refusal is returned, so a refused attempt also counts in
  // opened().
  RfcommOpener opener() {
    return [this](const BluetoothAddress& address,
                  std::uint8_t channel) -> std::expected<UniqueFd, int> {
      const std::lock_guard lock(mutex_);
      ++opened_;
      address_ = address;
      channel_ = channel;
      if (refusal_ != 0) return std::unexpected(refusal_);
      int ends[2];
      // A stream pair, so like a serial link it keeps no message boundaries: several writes by the
      // worker are read back as one run of bytes.
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return std::unexpected(errno);
      }
      // Takes the place of the end kept for an earlier link, so received() and vanish() act on the
      // newest connection only.
      printer_side_ = UniqueFd(ends[1]);
      return UniqueFd(ends[0]);
    };
  }

  // Every byte that reached the printer's side (the worker has replied, so all were sent).
  Bytes received() {
    const std::lock_guard lock(mutex_);
    Bytes bytes;
    std::uint8_t buffer[4096];
    for (;;) {
      // MSG_DONTWAIT ends the loop with an error once the queue is drained; a blocking read would
      // hang here while the worker keeps its end open. The bytes are consumed, so the next call
      // returns only what arrived since.
      const ssize_t got = ::recv(printer_side_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

  // The printer goes away: its end of the link closes.
  void vanish() {
    // With the peer closed, the worker's next write to its end fails with EPIPE, which is where
    // the "Broken pipe (os error 32)" text comes from.
    const std::lock_guard lock(mutex_);
    printer_side_.reset();
  }
  // Makes the opener fail with this errno from the next attempt on; 0 lets links open again.
  void refuse_with(int error_number) {
    const std::lock_guard lock(mutex_);
    refusal_ = error_number;
  }
  // The service query fails with `error_number` (0: it answers again).
  void unreachable_with(int error_number) {
    const std::lock_guard lock(mutex_);
    query_failure_ = error_number;
  }
  void offer_serial_port(bool offered) {
    const std::lock_guard lock(mutex_);
    offers_serial_port_ = offered;
  }
  int queried() {
    const std::lock_guard lock(mutex_);
    return queried_;
  }
  int opened() {
    const std::lock_guard lock(mutex_);
    return opened_;
  }
  BluetoothAddress address() {
    const std::lock_guard lock(mutex_);
    return address_;
  }
  std::uint8_t channel() {
    const std::lock_guard lock(mutex_);
    return channel_;
  }

 private:
  // Taken by both callbacks and by each accessor, so a test can read or change the state while the
  // worker is calling in.
  std::mutex mutex_;
  UniqueFd printer_side_;
  // An errno value, as is query_failure_; 0 means the step succeeds.
  int refusal_ = 0;
  int query_failure_ = 0;
  bool offers_serial_port_ = true;
  int queried_ = 0;
  int opened_ = 0;
  BluetoothAddress address_{};
  std::uint8_t channel_ = 0;
};

// One adapter with: a paired printer offering the serial port profile, a paired headset without
// it, and a printer in range that was never paired.
void add_shop_devices(const BluezStandIn& bluez) {
  bluez.add_adapter("hci0");
  bluez.add_device("hci0", kPrinterAddress, "Kasir Depan");
  bluez.pair("hci0", kPrinterAddress);
  // Length 1 is passed because the array is a single pointer without a terminating null.
  bluez.set_property(testing::bluez_device_path("hci0", kPrinterAddress), "org.bluez.Device1",
                     "UUIDs", g_variant_new_strv(&kSerialPortProfile, 1));
  bluez.add_device("hci0", "AA:BB:CC:DD:EE:02", "Headset Budi");
  bluez.pair("hci0", "AA:BB:CC:DD:EE:02");
  // Carries the same profile as the paired printer and differs in that pair() is not called, so
  // its absence from the lists shows that pairing is required.
  bluez.add_device("hci0", "AA:BB:CC:DD:EE:03", "Printer Tetangga");
  bluez.set_property(testing::bluez_device_path("hci0", "AA:BB:CC:DD:EE:03"), "org.bluez.Device1",
                     "UUIDs", g_variant_new_strv(&kSerialPortProfile, 1));
}

// The shop of add_shop_devices, a worker that reaches its printer through a socket pair, and an
// empty device directory for bound ports.
struct Shop {
  // The body runs after all members are built, so the worker already exists when the adapter and
  // devices appear.
  Shop() { add_shop_devices(bluez); }
  // Member order matters twice: the worker is built last and destroyed first, while what it uses
  // still exists, and the tests' structured bindings name the members in this order.
  DeviceDir dir;
  BluezStandIn bluez;
  SocketPairPrinter printer;
  TestWorker worker{printer.link()};
};

Bytes concat(const Bytes& first, const Bytes& second) {
  Bytes all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

TEST(BluetoothRoad, ListsPairedSerialPrintersByNameBesideBoundPorts) {
  Shop shop;
  auto& [dir, bluez, printer, worker] = shop;
  PtyPrinter bound(dir, "rfcomm0");
  // Both roads end up in one list. The paired headset and the unpaired neighbour's printer are
  // missing from it, the first for want of the profile, the second for want of pairing.
  EXPECT_EQ(
      list_of(worker),
      (std::variant<std::vector<ThermalPrinter>, Failure>(std::vector<ThermalPrinter>{
          kKasirDepan,
          {.id = bound.id(), .name = "Printer Bluetooth (rfcomm0)", .connection = "Bluetooth"},
      })));
  // Listing must not open a link to a printer.
  EXPECT_EQ(printer.opened(), 0);
}

TEST(BluetoothRoad, PrintsOverTheLinkAndFailsOnceWhenThePrinterVanishes) {
  Shop shop;
  auto& [dir, bluez, printer, worker] = shop;

  // The only printer is chosen without an id, as a cashier who just paired one expects.
  ASSERT_EQ(connect_to(worker, std::nullopt), (std::variant<ThermalPrinter, Failure>(kKasirDepan)));
  // The text address is parsed into bytes in the order written, with 0xAA first.
  EXPECT_EQ(printer.address(), (BluetoothAddress{0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x01}));
  // The channel the device's serial port record names, not the first one.
  EXPECT_EQ(printer.channel(), 3);
  const Bytes receipt = {0x1B, 0x40, 'O', 'K', 0x0A};
  EXPECT_EQ(print_failure(worker, kPrinterId, receipt), std::nullopt);
  // No preamble here: the link was opened by the connect above, not by this job.
  EXPECT_EQ(printer.received(), receipt);
  EXPECT_EQ(status_of(worker),
            (AgentStatus{.ok = true, .connected = true, .printer = kKasirDepan}));

  printer.vanish();
  // The job is not repeated on a new link; the failure is reported, and the link is dropped, as
  // the status below shows.
  EXPECT_EQ(print_failure(worker, kPrinterId, receipt),
            "Gagal mengirim struk ke printer: Broken pipe (os error 32)");
  EXPECT_EQ(status_of(worker), (AgentStatus{.ok = true, .connected = false, .printer = {}}));

  // The next print opens a fresh link and settles it first.
  EXPECT_EQ(print_failure(worker, kPrinterId, receipt), std::nullopt);
  EXPECT_EQ(printer.received(), concat(kPreamble, receipt));
  // One link from the connect and one from the last print. The failed print opened none, otherwise
  // this would be 3.
  EXPECT_EQ(printer.opened(), 2);
}

TEST(BluetoothRoad, LinkFailuresAreWordedForTheUserAndKeepTheConnection) {
  Shop shop;
  auto& [dir, bluez, printer, worker] = shop;
  // Connected first through a bound port, so that each failure below has a live connection it
  // could wrongly disturb.
  PtyPrinter bound(dir, "rfcomm0");
  ASSERT_TRUE(std::holds_alternative<ThermalPrinter>(connect_to(worker, bound.id())));

  struct Case {
    int error_number;
    std::string message;
  };
  // The first four errors have a wording of their own. EAFNOSUPPORT shows the general one, which
  // quotes the system's text and number.
  const Case cases[] = {
      {EHOSTDOWN, "Printer tidak menjawab. Pastikan printer menyala, lalu Hubungkan lagi."},
      {ETIMEDOUT,
       "Printer di luar jangkauan Bluetooth. Dekatkan printer ke komputer, lalu Hubungkan lagi."},
      {EACCES,
       "Printer belum dipasangkan dengan komputer ini. Pasangkan di pengaturan Bluetooth sistem, "
       "lalu Hubungkan lagi."},
      {ECONNREFUSED,
       "Printer menolak sambungan. Matikan lalu nyalakan printer, tunggu sebentar, lalu Hubungkan "
       "lagi."},
      {EAFNOSUPPORT,
       "Tidak dapat menyambung ke printer: Address family not supported by protocol (os error "
       "97). Pastikan printer menyala dan sudah dipasangkan di Bluetooth."},
  };
  for (const Case& c : cases) {
    printer.refuse_with(c.error_number);
    EXPECT_EQ(connect_to(worker, kPrinterId),
              (std::variant<ThermalPrinter, Failure>(Failure{c.message})))
        << c.error_number;
    // A print addressed to a printer other than the connected one tries to open that printer's
    // link, and so meets the same refusal with the same words as a connect.
    EXPECT_EQ(print_failure(worker, kPrinterId, {0x0A}), c.message) << c.error_number;
    // The bound port is still the connected printer after both failures.
    EXPECT_EQ(status_of(worker).printer->id, bound.id()) << c.error_number;
  }
}

TEST(BluetoothRoad, AServiceQueryThatFailsIsWordedForTheUserAndFailsTheJobOnce) {
  Shop shop;
  auto& [dir, bluez, printer, worker] = shop;
  struct Case {
    const char* situation;
    int query_failure;
    std::string message;
  };
  const Case cases[] = {
      {"printer switched off", EHOSTDOWN,
       "Printer tidak menjawab. Pastikan printer menyala, lalu Hubungkan lagi."},
      {"printer out of range", ETIMEDOUT,
       "Printer di luar jangkauan Bluetooth. Dekatkan printer ke komputer, lalu Hubungkan lagi."},
      {"an answer that cannot be read", EPROTO,
       "Jawaban printer tidak dapat dibaca. Matikan lalu nyalakan printer, tunggu sebentar, lalu "
       "Hubungkan lagi."},
      {"no serial port record", 0,
       "Perangkat ini tidak menyediakan layanan port serial Bluetooth untuk mencetak. Pastikan "
       "yang dipasangkan adalah printer struk, lalu Hubungkan lagi."},
  };
  const Bytes receipt = {0x1B, 0x40, 'O', 'K', 0x0A};
  for (const Case& c : cases) {
    printer.unreachable_with(c.query_failure);
    // Separates the two kinds of failure. With a nonzero errno the record is on offer and the
    // query itself fails; with 0 the query succeeds but only the object push record is found,
    // which gives the "no serial port" text.
    printer.offer_serial_port(c.query_failure != 0);
    // The counter runs on through all cases, so each one compares with its own starting value.
    const int queried = printer.queried();
    EXPECT_EQ(connect_to(worker, kPrinterId),
              (std::variant<ThermalPrinter, Failure>(Failure{c.message})))
        << c.situation;
    EXPECT_EQ(print_failure(worker, kPrinterId, receipt), c.message) << c.situation;
    // One question to the device per job, no link opened, nothing held.
    EXPECT_EQ(printer.queried(), queried + 2) << c.situation;
    // Stays 0 through the whole loop, because the channel must be known before a link can be
    // opened.
    EXPECT_EQ(printer.opened(), 0) << c.situation;
    EXPECT_EQ(status_of(worker), (AgentStatus{.ok = true, .connected = false, .printer = {}}))
        << c.situation;
  }

  // Once the device answers again, the next print goes through.
  printer.unreachable_with(0);
  printer.offer_serial_port(true);
  EXPECT_EQ(print_failure(worker, kPrinterId, receipt), std::nullopt);
  EXPECT_EQ(printer.channel(), 3);
  // This job opened the link itself, so the preamble precedes the receipt.
  EXPECT_EQ(printer.received(), concat(kPreamble, receipt));
}

TEST(BluetoothRoad, SaysWhyNoPrinterCanBeFound) {
  const std::string off =
      "Bluetooth komputer sedang mati. Nyalakan Bluetooth di pengaturan sistem, lalu Hubungkan "
      "lagi.";
  const std::string no_adapter =
      "Komputer ini tidak memiliki adaptor Bluetooth. Pasang adaptor Bluetooth, lalu Hubungkan "
      "lagi.";
  const std::string absent =
      "Layanan Bluetooth sistem (BlueZ) tidak berjalan. Nyalakan layanan Bluetooth, lalu "
      "Hubungkan lagi.";
  const std::string unreadable =
      "Layanan Bluetooth sistem tidak memberi jawaban yang dapat dipakai. Nyalakan ulang "
      "Bluetooth, lalu Hubungkan lagi.";
  struct Case {
    const char* situation;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*arrange)(BluezStandIn&);
    std::string message;
  };
  const Case cases[] = {
      {"adapter switched off",
       [](BluezStandIn& bluez) {
         // The paired printer is present, so the message can only come from the adapter being off,
         // not from a lack of devices.
         add_shop_devices(bluez);
         bluez.set_property("/org/bluez/hci0", "org.bluez.Adapter1", "Powered",
                            g_variant_new_boolean(FALSE));
       },
       off},
      {"no adapter", [](BluezStandIn&) {}, no_adapter},
      {"BlueZ not running", [](BluezStandIn& bluez) { bluez.stop_bluez(); }, absent},
      {"an answer of another shape",
       [](BluezStandIn& bluez) { bluez.answer_managed_objects_with("s", "ret = 'broken'"); },
       unreadable},
  };
  for (const Case& c : cases) {
    // Everything is built anew for each case, since a stopped BlueZ or a replaced answer would
    // carry over to the next one. The arrangement is made before the worker exists.
    DeviceDir dir;
    BluezStandIn bluez;
    c.arrange(bluez);
    SocketPairPrinter printer;
    TestWorker worker(printer.link());
    EXPECT_EQ(list_of(worker),
              (std::variant<std::vector<ThermalPrinter>, Failure>(Failure{c.message})))
        << c.situation;
    EXPECT_EQ(connect_to(worker, std::nullopt),
              (std::variant<ThermalPrinter, Failure>(Failure{c.message})))
        << c.situation;
    // The reason is the same whether a job names a printer or, like the connect above, leaves the
    // choice open.
    EXPECT_EQ(print_failure(worker, kPrinterId, {0x0A}), c.message) << c.situation;

    // A bound port still prints whatever BlueZ says.
    PtyPrinter bound(dir, "rfcomm3");
    const auto listed = list_of(worker);
    ASSERT_TRUE(std::holds_alternative<std::vector<ThermalPrinter>>(listed)) << c.situation;
    // The single entry is the bound port. The same BlueZ trouble that made the earlier list a
    // failure no longer does so once a port can be offered.
    EXPECT_EQ(std::get<std::vector<ThermalPrinter>>(listed).size(), 1u) << c.situation;
    EXPECT_EQ(printer.opened(), 0) << c.situation;
  }
}

TEST(BluetoothRoad, APoweredAdapterWithoutPrintersIsAnEmptyList) {
  DeviceDir dir;
  BluezStandIn bluez;
  bluez.add_adapter("hci0");
  bluez.add_device("hci0", "AA:BB:CC:DD:EE:02", "Headset Budi");
  bluez.pair("hci0", "AA:BB:CC:DD:EE:02");
  TestWorker worker;
  // A success holding no printers, unlike the failures above: Bluetooth works and the headset
  // lacks the profile. Only a connect turns the empty result into a message.
  EXPECT_EQ(list_of(worker),
            (std::variant<std::vector<ThermalPrinter>, Failure>(std::vector<ThermalPrinter>{})));
  EXPECT_EQ(connect_to(worker, std::nullopt),
            (std::variant<ThermalPrinter, Failure>(Failure{
                "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu "
                "buka aplikasi Tavelo."})));
}

TEST(BluetoothRoad, AnIdThatIsNoAddressIsRefusedBeforeAnyLink) {
  Shop shop;
  auto& [dir, bluez, printer, worker] = shop;
  // A device whose address BlueZ reports oddly is not offered.
  bluez.set_property(testing::bluez_device_path("hci0", kPrinterAddress), "org.bluez.Device1",
                     "Address", g_variant_new_string("AA:BB:CC:DD:EE"));
  // The address has five groups instead of six, so the device is left out although it is paired
  // and has the profile.
  EXPECT_EQ(list_of(worker),
            (std::variant<std::vector<ThermalPrinter>, Failure>(std::vector<ThermalPrinter>{})));
  // Naming the malformed address directly gives the "not found" text, and the opener is never
  // called.
  EXPECT_EQ(print_failure(worker, "bluetooth:AA:BB:CC:DD:EE", {0x0A}),
            "Printer tidak ditemukan atau sudah terputus. Nyalakan printer, lalu Hubungkan lagi.");
  EXPECT_EQ(printer.opened(), 0);
}

}  // namespace
}  // namespace tavelo::print_agent
