/*
 * Lists printer-like serial entries in a directory and picks the one to print on.
 * list_printer_entries filters the names, discover_printers turns them into printers with an id, a
 * display name and a connection, and select_printer chooses from such a list. The id is the path
 * of the entry, so it stays the same as long as directory and entry name do. Errors are returned
 * as text.
 */
#include "discovery.hpp"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "serial_names.hpp"
#include "system_error.hpp"
#include "text/utf8.hpp"

namespace tavelo::print_agent {
namespace {

constexpr const char* kBluetooth = "Bluetooth";

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::expected<std::vector<std::string>, std::string> list_printer_entries(
    const std::string& directory) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  // errno is read right after opendir, before another call can overwrite it.
  if (!dir) return std::unexpected(system_error_text(errno));
  std::vector<std::string> entries;
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = text::utf8_lossy(entry->d_name);
    if (platform_names::is_thermal_serial_name(name)) entries.push_back(std::move(name));
  }
  return entries;
}

std::expected<std::vector<ThermalPrinter>, std::string> discover_printers(
    const std::string& directory, const std::map<std::string, std::string>& known_names) {
  auto entries = list_printer_entries(directory);
  if (!entries) return std::unexpected(entries.error());
  std::vector<ThermalPrinter> printers;
  printers.reserve(entries->size());
  for (const std::string& entry : *entries) {
    const auto known = known_names.find(entry);
    // With directory "/dev", entry "rfcomm0" gets the id "/dev/rfcomm0". A known device name wins
    // over the one made from the entry.
    printers.push_back(
        {.id = directory + "/" + entry,
         .name = known != known_names.end() ? known->second : platform_names::display_name(entry),
         .connection = kBluetooth});
  }
  std::ranges::stable_sort(printers, {}, &ThermalPrinter::name);
  return printers;
}

std::expected<ThermalPrinter, std::string> select_printer(
    const std::vector<ThermalPrinter>& printers, const std::optional<std::string>& printer_id) {
  // An empty id counts as no choice. A given id that is not in the list is an error, with no
  // fallback to another printer, so a receipt does not come out on the wrong device.
  if (printer_id && !printer_id->empty()) {
    const auto found = std::ranges::find(printers, *printer_id, &ThermalPrinter::id);
    if (found == printers.end()) {
      return std::unexpected(
          "Printer tidak ditemukan atau sudah terputus. Nyalakan printer, lalu Hubungkan lagi.");
    }
    return *found;
  }
  // Without an id, a lone printer is taken. With several, the user is asked to choose in the
  // settings.
  if (printers.size() == 1) return printers.front();
  if (printers.empty()) {
    return std::unexpected(
        "Printer belum ditemukan. Nyalakan printer Bluetooth, pasangkan di sistem, lalu buka "
        "aplikasi Tavelo.");
  }
  return std::unexpected("Pilih printer di Pengaturan → Printer struk terlebih dahulu.");
}

}  // namespace tavelo::print_agent
