/*
 * Checks that a managed-objects answer, written as GVariant text, is reduced to a map from device
 * address to display name, and that an unusable answer gives an empty map instead of an error.
 */
#include "bluez_names.hpp"

#include <gtest/gtest.h>

namespace tavelo::print_agent {
namespace {

TEST(BluezNames, ReadsAliasOrNameOfEveryDeviceByAddress) {
  GVariant* answer = g_variant_ref_sink(g_variant_new_parsed(
      "({objectpath '/org/bluez/hci0': {'org.bluez.Adapter1': {'Address': <'00:11:22:33:44:55'>,"
      " 'Alias': <'laptop'>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01': {'org.bluez.Device1': {'Address':"
      " <'AA:BB:CC:DD:EE:01'>, 'Alias': <'Kasir Depan'>, 'Name': <'RPP02N'>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_02': {'org.freedesktop.DBus.Properties': @a{sv} {},"
      " 'org.bluez.Device1': {'Address': <'aa:bb:cc:dd:ee:02'>, 'Name': <'POS-58'>}},"
      " '/org/bluez/hci0/dev_AA_BB_CC_DD_EE_03': {'org.bluez.Device1': {'Address':"
      " <'AA:BB:CC:DD:EE:03'>}}},)"));
  const auto names = bluez_names_from_managed_objects(answer);
  g_variant_unref(answer);
  // The adapter has an address and an alias but is no device, so it is absent. The second device
  // falls back to its name, with its address put in upper case; the third has neither alias nor
  // name and is left out.
  EXPECT_EQ(names, (std::map<std::string, std::string>{{"AA:BB:CC:DD:EE:01", "Kasir Depan"},
                                                       {"AA:BB:CC:DD:EE:02", "POS-58"}}));
}

TEST(BluezNames, AnAnswerOfAnotherShapeNamesNothing) {
  GVariant* answer = g_variant_ref_sink(g_variant_new_parsed("('unexpected',)"));
  EXPECT_TRUE(bluez_names_from_managed_objects(answer).empty());
  g_variant_unref(answer);
  EXPECT_TRUE(bluez_names_from_managed_objects(nullptr).empty());
}

}  // namespace
}  // namespace tavelo::print_agent
