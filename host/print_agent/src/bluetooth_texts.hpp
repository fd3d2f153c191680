/*
 * Indonesian messages for the user, each giving a cause and then a remedy that ends in "Hubungkan
 * lagi", connect again. They are inline constexpr pointers to string literals, so sources that
 * include this header can return them as the std::string error of a std::expected without owning
 * anything. The BlueZ query picks between the first two.
 */
#pragma once

// What the user reads when the Bluetooth road to a printer fails.
namespace tavelo::print_agent {

// ask_bluez gives this both when the system bus cannot be reached and when the bus reports that
// nobody owns the BlueZ name.
inline constexpr const char* kBluezAbsent =
    "Layanan Bluetooth sistem (BlueZ) tidak berjalan. Nyalakan layanan Bluetooth, lalu Hubungkan "
    "lagi.";
// Covers a BlueZ call that failed in some other way, a timeout included, and a reply whose D-Bus
// type is not the expected one.
inline constexpr const char* kBluezUnreadable =
    "Layanan Bluetooth sistem tidak memberi jawaban yang dapat dipakai. Nyalakan ulang Bluetooth, "
    "lalu Hubungkan lagi.";
inline constexpr const char* kNoAdapter =
    "Komputer ini tidak memiliki adaptor Bluetooth. Pasang adaptor Bluetooth, lalu Hubungkan lagi.";
inline constexpr const char* kAdapterOff =
    "Bluetooth komputer sedang mati. Nyalakan Bluetooth di pengaturan sistem, lalu Hubungkan lagi.";
inline constexpr const char* kPrinterOff =
    "Printer tidak menjawab. Pastikan printer menyala, lalu Hubungkan lagi.";
inline constexpr const char* kOutOfRange =
    "Printer di luar jangkauan Bluetooth. Dekatkan printer ke komputer, lalu Hubungkan lagi.";
inline constexpr const char* kNotPaired =
    "Printer belum dipasangkan dengan komputer ini. Pasangkan di pengaturan Bluetooth sistem, lalu "
    "Hubungkan lagi.";
inline constexpr const char* kNoSerialPort =
    "Perangkat ini tidak menyediakan layanan port serial Bluetooth untuk mencetak. Pastikan yang "
    "dipasangkan adalah printer struk, lalu Hubungkan lagi.";
inline constexpr const char* kUnreadableAnswer =
    "Jawaban printer tidak dapat dibaca. Matikan lalu nyalakan printer, tunggu sebentar, lalu "
    "Hubungkan lagi.";
inline constexpr const char* kRefused =
    "Printer menolak sambungan. Matikan lalu nyalakan printer, tunggu sebentar, lalu Hubungkan "
    "lagi.";

}  // namespace tavelo::print_agent
