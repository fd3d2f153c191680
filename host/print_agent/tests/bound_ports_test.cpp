// A printer paired in the system and also bound to a /dev/rfcommN port is listed once.
#include "bound_ports.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "bluetooth_printers.hpp"
#include "discovery.hpp"
#include "support/device_dir.hpp"

namespace tavelo::print_agent {
namespace {

using testing::DeviceDir;

// Stands in for /sys/class/tty: one directory per tty, the bound ports with an "address" file.
class TtyClassDir {
 public:
  // mkdtemp writes the final name over the X's in place, so it needs a writable string, and path_
  // is set only after it succeeded.
  TtyClassDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-tty-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TtyClassDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  TtyClassDir(const TtyClassDir&) = delete;
  TtyClassDir& operator=(const TtyClassDir&) = delete;

  // A null `address_file` creates the tty without an address, as for a port that publishes none.
  // The temporary stream is closed at the end of its statement, so the content is on disk when
  // add() returns.
  void add(const std::string& entry, const char* address_file) const {
    std::filesystem::create_directory(path_ / entry);
    if (address_file != nullptr) std::ofstream(path_ / entry / "address") << address_file;
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// BlueZ's answer for one powered adapter: "Kasir Depan" paired with the serial port profile, the
// headset "Headset Budi" paired without it.
BluezInventory shop_inventory() {
  GVariant* answer = g_variant_ref_sink(g_variant_new_parsed(
      "({objectpath '/org/bluez/hci0': {'org.bluez.Adapter1': {'Powered': <true>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01': {'org.bluez.Device1': {'Address':"
      " <'AA:BB:CC:DD:EE:01'>, 'Alias': <'Kasir Depan'>, 'Paired': <true>,"
      " 'Adapter': <objectpath '/org/bluez/hci0'>,"
      " 'UUIDs': <['00001101-0000-1000-8000-00805f9b34fb']>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02': {'org.bluez.Device1': {'Address':"
      " <'AA:BB:CC:DD:EE:02'>, 'Alias': <'Headset Budi'>, 'Paired': <true>,"
      " 'Adapter': <objectpath '/org/bluez/hci0'>,"
      " 'UUIDs': <['0000110b-0000-1000-8000-00805f9b34fb']>}}},)"));
  auto inventory = inventory_from_managed_objects(answer);
  g_variant_unref(answer);
  EXPECT_TRUE(inventory.has_value());
  // A failed parse is recorded by the EXPECT above, and the empty inventory lets the caller go on
  // without reading a missing value.
  return inventory.value_or(BluezInventory{});
}

TEST(BluetoothRoadBoundPorts, APairedPrinterBoundToAPortIsListedOnceOnItsOwnLink) {
  const ThermalPrinter kasir{
      .id = "bluetooth:AA:BB:CC:DD:EE:01", .name = "Kasir Depan", .connection = "Bluetooth"};
  struct Port {
    const char* entry;
    const char* address_file;  // what the kernel published, nothing for a port without one
  };
  struct Case {
    const char* situation;
    std::vector<Port> ports;
    // The list shown, in order: the entry of each port and its name; no entry for the printer's
    // own link.
    std::vector<std::pair<const char*, const char*>> listed;
  };
  const std::pair<const char*, const char*> link = {nullptr, "Kasir Depan"};
  // Only a port bound to a printer that is already listed on its own link disappears. The
  // headset's port stays, taking its name from the paired device, and a port without a usable or
  // known address gets the general name. The expected lists are in alphabetical order of the names
  // shown, so "Headset Budi" precedes "Kasir Depan" and "Printer Bluetooth" follows it.
  const Case cases[] = {
      {"bound to the paired printer", {{"rfcomm0", "aa:bb:cc:dd:ee:01\n"}}, {link}},
      {"two ports bound to the same printer",
       {{"rfcomm0", "aa:bb:cc:dd:ee:01\n"}, {"rfcomm4", "AA:BB:CC:DD:EE:01\n"}},
       {link}},
      {"bound to a paired device without the serial port profile",
       {{"rfcomm1", "aa:bb:cc:dd:ee:02\n"}},
       {{"rfcomm1", "Headset Budi"}, link}},
      {"bound to a device BlueZ does not know",
       {{"rfcomm2", "00:11:22:33:44:55\n"}},
       {link, {"rfcomm2", "Printer Bluetooth (rfcomm2)"}}},
      {"a port whose tty names no address",
       {{"rfcomm3", nullptr}},
       {link, {"rfcomm3", "Printer Bluetooth (rfcomm3)"}}},
      {"an address file that holds no address",
       {{"rfcomm5", "aa:bb:cc:dd:ee\n"}},
       {link, {"rfcomm5", "Printer Bluetooth (rfcomm5)"}}},
      {"one port of each kind",
       {{"rfcomm0", "aa:bb:cc:dd:ee:01\n"}, {"rfcomm1", "aa:bb:cc:dd:ee:02\n"}},
       {{"rfcomm1", "Headset Budi"}, link}},
  };
  const BluezInventory inventory = shop_inventory();
  for (const Case& c : cases) {
    DeviceDir dir;
    TtyClassDir ttys;
    for (const Port& port : c.ports) {
      // Each port needs an entry in both directories: discovery looks for the device here, and the
      // address comes from the tty directory.
      dir.add_file(port.entry);
      ttys.add(port.entry, port.address_file);
    }
    const std::string directory = dir.path().string();
    // Used twice below: first to name the ports after paired devices, then to drop those that
    // repeat a paired printer.
    const auto addresses = bound_port_addresses(directory, ttys.path());
    const auto serial =
        discover_printers(directory, paired_device_names(addresses, inventory.devices));
    ASSERT_TRUE(serial.has_value()) << c.situation;
    const auto bluetooth = bluetooth_printers(inventory);
    ASSERT_TRUE(bluetooth.has_value()) << c.situation;

    std::vector<ThermalPrinter> expected;
    for (const auto& [entry, name] : c.listed) {
      expected.push_back(
          entry == nullptr
              ? kasir
              : ThermalPrinter{.id = dir.id(entry), .name = name, .connection = "Bluetooth"});
    }
    // For two ports bound to one printer, both addresses read AA:BB:CC:DD:EE:01 whatever their
    // case in the file, so both ports go and the single link remains.
    EXPECT_EQ(merge_printer_roads(*bluetooth, *serial, directory, addresses), expected)
        << c.situation;
  }
}

TEST(BluetoothRoadBoundPorts, WithoutPairedPrintersEveryPortStays) {
  DeviceDir dir;
  TtyClassDir ttys;
  dir.add_file("rfcomm0");
  ttys.add("rfcomm0", "aa:bb:cc:dd:ee:01\n");
  const std::string directory = dir.path().string();
  const auto addresses = bound_port_addresses(directory, ttys.path());
  // The trailing newline is stripped and the letters are raised to upper case, the form in which
  // the inventory holds addresses.
  EXPECT_EQ(addresses, (std::map<std::string, std::string>{{"rfcomm0", "AA:BB:CC:DD:EE:01"}}));
  const std::vector<ThermalPrinter> port = {
      {.id = dir.id("rfcomm0"), .name = "Kasir Depan", .connection = "Bluetooth"}};
  // The port has a known address, but no paired printer in the first list shares it, so nothing
  // replaces the port and it must be kept.
  EXPECT_EQ(merge_printer_roads({}, port, directory, addresses), port);
}

TEST(BluetoothRoadBoundPorts, APrinterChosenByItsBoundPortIsFoundOnItsOwnLink) {
  DeviceDir dir;
  TtyClassDir ttys;
  // No file is added to `dir`, so the lookup has to work from the tty entry alone, even when the
  // device node is gone.
  ttys.add("rfcomm0", "aa:bb:cc:dd:ee:01\n");
  ttys.add("rfcomm3", nullptr);
  const std::string directory = dir.path().string();
  struct Case {
    std::string port_id;
    std::optional<std::string> printer_id;
  };
  // Only the first id leads to a printer. The others fail for one reason each: a tty without an
  // address, no tty entry at all, a name that is not an rfcomm port, a port under another
  // directory, and an id that is already a Bluetooth one.
  const Case cases[] = {
      {directory + "/rfcomm0", "bluetooth:AA:BB:CC:DD:EE:01"},
      {directory + "/rfcomm3", std::nullopt},
      {directory + "/rfcomm7", std::nullopt},
      {directory + "/ttyS0", std::nullopt},
      {"/elsewhere/rfcomm0", std::nullopt},
      {"bluetooth:AA:BB:CC:DD:EE:01", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bound_printer_id(c.port_id, directory, ttys.path()), c.printer_id) << c.port_id;
  }
}

}  // namespace
}  // namespace tavelo::print_agent
