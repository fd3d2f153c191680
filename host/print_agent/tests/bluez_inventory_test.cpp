/*
 * Checks how a BlueZ managed-objects answer becomes adapters and devices, using answers written as
 * GVariant text, so no bus is needed. One test reads a mix of well-formed and odd objects, where a
 * bad property costs only that property and a device without an address is dropped. The other
 * gives answers whose outer type is wrong and expects the whole answer refused.
 */
#include "bluez_inventory.hpp"

#include <gtest/gtest.h>

namespace tavelo::print_agent {
namespace {

// Sinking the floating reference makes the answer ours to release. The inventory is used after
// that release, so it must not point into the answer.
std::expected<BluezInventory, std::string> inventory_of(const char* text) {
  GVariant* answer = g_variant_ref_sink(g_variant_new_parsed(text));
  auto inventory = inventory_from_managed_objects(answer);
  g_variant_unref(answer);
  return inventory;
}

TEST(BluezInventory, ReadsAdaptersAndDevicesWithTheirProfiles) {
  const auto inventory = inventory_of(
      "({objectpath '/org/bluez/hci0': {'org.bluez.Adapter1': {'Address': <'00:11:22:33:44:55'>,"
      " 'Powered': <true>}},"
      " '/org/bluez/hci1': {'org.bluez.Adapter1': {'Powered': <'yes'>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01': {'org.bluez.Device1': {'Address':"
      " <'AA:BB:CC:DD:EE:01'>, 'Alias': <'Kasir Depan'>, 'Name': <'RPP02N'>, 'Paired': <true>,"
      " 'Adapter': <objectpath '/org/bluez/hci0'>,"
      " 'UUIDs': <['0000110A-0000-1000-8000-00805F9B34FB', "
      "'00001101-0000-1000-8000-00805F9B34FB']>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02': {'org.freedesktop.DBus.Properties': @a{sv} {},"
      " 'org.bluez.Device1': {'Address': <'aa:bb:cc:dd:ee:02'>, 'Name': <'POS-58'>,"
      " 'Paired': <'true'>, 'UUIDs': <'00001101-0000-1000-8000-00805f9b34fb'>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_03': {'org.bluez.Device1': {'Name': <'no "
      "address'>}}},)");
  ASSERT_TRUE(inventory.has_value()) << inventory.error();
  ASSERT_EQ(inventory->adapters.size(), 2u);
  EXPECT_EQ(inventory->adapters[0].path, "/org/bluez/hci0");
  EXPECT_TRUE(inventory->adapters[0].powered);
  // A property of the wrong type counts as absent.
  EXPECT_FALSE(inventory->adapters[1].powered);
  // Three device objects went in; the one without an address is gone.
  ASSERT_EQ(inventory->devices.size(), 2u);
  const BluetoothDevice& printer = inventory->devices[0];
  EXPECT_EQ(printer.address, "AA:BB:CC:DD:EE:01");
  // The alias wins over the name 'RPP02N'.
  EXPECT_EQ(printer.name, "Kasir Depan");
  EXPECT_EQ(printer.adapter, "/org/bluez/hci0");
  EXPECT_TRUE(printer.paired);
  // Found as the second UUID and in upper case.
  EXPECT_TRUE(printer.serial_port);
  const BluetoothDevice& odd = inventory->devices[1];
  // Given in lower case, returned in upper case.
  EXPECT_EQ(odd.address, "AA:BB:CC:DD:EE:02");
  EXPECT_EQ(odd.name, "POS-58");
  EXPECT_FALSE(odd.paired);
  // UUIDs was a single string, not an array, so it counts as absent.
  EXPECT_FALSE(odd.serial_port);
}

TEST(BluezInventory, AnAnswerOfAnotherShapeIsRefusedWithTheUsersText) {
  const std::string unreadable =
      "Layanan Bluetooth sistem tidak memberi jawaban yang dapat dipakai. Nyalakan ulang "
      "Bluetooth, lalu Hubungkan lagi.";
  // A string, a dictionary with the wrong value type, and the right dictionary without its
  // enclosing tuple.
  for (const char* text : {"('unexpected',)", "({'/org/bluez': 'x'},)", "@a{oa{sa{sv}}} {}"}) {
    const auto inventory = inventory_of(text);
    ASSERT_FALSE(inventory.has_value()) << text;
    EXPECT_EQ(inventory.error(), unreadable) << text;
  }
  EXPECT_EQ(inventory_from_managed_objects(nullptr).error(), unreadable);
}

}  // namespace
}  // namespace tavelo::print_agent
