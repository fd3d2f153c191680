/*
 * Tests how device directory entries become a sorted list of printers and how one printer is
 * chosen from such a list. The discovery tests fill a temporary directory with entries and compare
 * the printers made from it, with names taken from a map of entry to paired name where there is
 * one. The selection test needs no directory: it passes ready lists and ids and expects either a
 * printer or the text shown to the user.
 */
#include "discovery.hpp"

#include <gtest/gtest.h>

#include "support/device_dir.hpp"

namespace tavelo::print_agent {
namespace {

using testing::DeviceDir;

std::vector<std::string> names_of(const std::vector<ThermalPrinter>& printers) {
  std::vector<std::string> names;
  for (const auto& printer : printers) names.push_back(printer.name);
  return names;
}

TEST(Discovery, KeepsPrinterEntriesAndSortsThemByName) {
  DeviceDir dir;
  // Three of these are left out: "ttyS0" and "cu.BlueToothPrinter" have other prefixes, and
  // "rfcomm" lacks a number. "rfcomm10" stays but has no entry in the map below, so its name is
  // made from the entry.
  for (const char* entry :
       {"rfcomm10", "ttyS0", "rfcomm2", "rfcomm", "cu.BlueToothPrinter", "rfcomm0", "rfcomm7"}) {
    dir.add_file(entry);
  }
  // Paired devices' own names win over names made from the entry; byte order puts the space
  // after "Blue" before the letter "t", and capitals before small letters.
  const std::map<std::string, std::string> known = {{"rfcomm0", "Bluetooth Incoming Port"},
                                                    {"rfcomm2", "Blue Tooth Printer"},
                                                    {"rfcomm7", "alpha printer"}};
  const auto printers = discover_printers(dir.path().string(), known);
  ASSERT_TRUE(printers.has_value()) << printers.error();
  EXPECT_EQ(names_of(*printers),
            (std::vector<std::string>{"Blue Tooth Printer", "Bluetooth Incoming Port",
                                      "Printer Bluetooth (rfcomm10)", "alpha printer"}));
  EXPECT_EQ(printers->front(),
            (ThermalPrinter{
                .id = dir.id("rfcomm2"), .name = "Blue Tooth Printer", .connection = "Bluetooth"}));
}

TEST(Discovery, EqualNamesKeepTheDirectoryOrder) {
  DeviceDir dir;
  for (const char* entry : {"rfcomm1", "rfcomm2", "rfcomm3", "rfcomm4"}) dir.add_file(entry);
  // The order in which a file system lists entries is not fixed, so the expected order is read
  // from the directory instead of being written down here.
  const auto entries = list_printer_entries(dir.path().string());
  ASSERT_TRUE(entries.has_value());
  std::map<std::string, std::string> same_name;
  // With one name for all entries the sort has nothing to tell them apart, and the result must
  // keep the order it was given.
  for (const auto& entry : *entries) same_name[entry] = "Printer";
  const auto printers = discover_printers(dir.path().string(), same_name);
  ASSERT_TRUE(printers.has_value());
  ASSERT_EQ(printers->size(), entries->size());
  for (std::size_t i = 0; i < entries->size(); ++i) {
    EXPECT_EQ((*printers)[i].id, dir.id((*entries)[i]));
  }
}

TEST(Discovery, EmptyDirectoryIsAnEmptyList) {
  DeviceDir dir;
  const auto printers = discover_printers(dir.path().string());
  ASSERT_TRUE(printers.has_value());
  EXPECT_TRUE(printers->empty());
}

TEST(Discovery, UnreadableDirectoryFailsWithTheSystemText) {
  // A directory that cannot be opened is an error and not an empty list, so a caller can tell it
  // from having no printers.
  const auto printers = discover_printers("/nonexistent-tavelo-devices");
  ASSERT_FALSE(printers.has_value());
  EXPECT_EQ(printers.error(), "No such file or directory (os error 2)");
}

TEST(Selection, PicksByIdOrTheOnlyPrinter) {
  const ThermalPrinter a{.id = "/dev/rfcomm0", .name = "A", .connection = "Bluetooth"};
  const ThermalPrinter b{.id = "/dev/rfcomm1", .name = "B", .connection = "Bluetooth"};
  const std::string not_found =
      "Printer tidak ditemukan atau sudah terputus. Nyalakan printer, lalu Hubungkan lagi.";
  const std::string none =
      "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu buka "
      "aplikasi Tavelo.";
  const std::string choose = "Pilih printer di Pengaturan → Printer struk terlebih dahulu.";
  struct Case {
    std::vector<ThermalPrinter> printers;
    std::optional<std::string> id;
    std::expected<ThermalPrinter, std::string> expected;
  };
  // Ids must match exactly: a trailing slash or other capitals find nothing. An empty id counts as
  // no id, which picks the printer if there is just one and asks the user to choose if there are
  // two. With an empty list the text depends on whether an id was given: not found with one, none
  // yet without.
  const Case cases[] = {
      {{a, b}, "/dev/rfcomm1", b},
      {{a, b}, "/dev/rfcomm1/", std::unexpected(not_found)},
      {{a}, "/dev/RFCOMM0", std::unexpected(not_found)},
      {{}, "/dev/rfcomm0", std::unexpected(not_found)},
      {{a, b}, std::nullopt, std::unexpected(choose)},
      {{a, b}, "", std::unexpected(choose)},
      {{b}, std::nullopt, b},
      {{b}, "", b},
      {{}, std::nullopt, std::unexpected(none)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select_printer(c.printers, c.id), c.expected) << c.id.value_or("(none)");
  }
}

}  // namespace
}  // namespace tavelo::print_agent
