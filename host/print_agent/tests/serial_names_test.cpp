/*
 * Pins down which serial device entries count as thermal printers and what name is displayed for
 * them, with macOS and Linux rules tested apart. Each macOS row goes through both functions, so
 * display names are also checked for entries that do not qualify. The Linux rows check
 * qualification alone, and one display name follows them.
 */
#include "serial_names.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavelo::print_agent {
namespace {

struct NameCase {
  std::string entry;
  bool qualifies;
  std::string display;
};

TEST(MacosSerialNames, QualifyingEntriesAndTheirDisplayNames) {
  // The display name loses its leading "cu." even when repeated, has "-" and "_" turned into
  // spaces, and is split where a capital follows a small letter: "BlueTooth" becomes "Blue Tooth",
  // while "RPP02N" stays whole.
  const NameCase cases[] = {
      {"cu.BlueToothPrinter", true, "Blue Tooth Printer"},
      {"cu.RPP02N-POS", true, "RPP02N POS"},
      {"cu.Bluetooth-Incoming-Port", true, "Bluetooth Incoming Port"},
      {"cu.POS_58", true, "POS 58"},
      {"cu.THERMAL", true, "THERMAL"},
      {"cu.myReceipt", true, "my Receipt"},
      {"cu.cu.Printer", true, "Printer"},
      {"cu.RPP02N", false, "RPP02N"},
      {"cu.usbserial-1410", false, "usbserial 1410"},
      {"tty.BlueToothPrinter", false, "tty.Blue Tooth Printer"},
      {"CU.Printer", false, "CU.Printer"},
      {"cu.", false, ""},
      {"cu", false, "cu"},
      {"cu.Drucker_a-B", false, "Drucker a B"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(macos::is_thermal_serial_name(c.entry), c.qualifies) << c.entry;
    EXPECT_EQ(macos::display_name(c.entry), c.display) << c.entry;
  }
}

TEST(LinuxSerialNames, OnlyBoundRfcommPortsQualify) {
  // Qualifying takes the whole entry: lower-case "rfcomm" at the very start, then digits up to the
  // end.
  const std::pair<std::string, bool> cases[] = {
      {"rfcomm0", true},   {"rfcomm12", true},    {"rfcomm", false},
      {"rfcomm0a", false}, {"rfcomm-1", false},   {"Rfcomm0", false},
      {"ttyS0", false},    {"cu.Printer", false}, {"xrfcomm0", false},
  };
  for (const auto& [entry, qualifies] : cases) {
    EXPECT_EQ(linux_rfcomm::is_thermal_serial_name(entry), qualifies) << entry;
  }
  EXPECT_EQ(linux_rfcomm::display_name("rfcomm3"), "Printer Bluetooth (rfcomm3)");
}

}  // namespace
}  // namespace tavelo::print_agent
