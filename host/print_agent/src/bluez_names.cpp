/*
 * Asks BlueZ for its managed objects and reduces the reply to a map from device address to display
 * name. bluez_device_names makes the call over the shared system bus connection, and
 * bluez_names_from_managed_objects does the parsing. Errors are not reported: an unreachable bus,
 * a failed call or an unusable reply ends in an empty map, so callers need a fallback name.
 */
#include "bluez_names.hpp"

#include <gio/gio.h>

#include <memory>

#include "ascii_case.hpp"

namespace tavelo::print_agent {
namespace {

// In milliseconds, for the method call alone.
constexpr int kBusTimeoutMs = 1000;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

// Copies the text out before the variant is released; a missing or mistyped property gives "".
std::string string_property(GVariant* properties, const char* key) {
  const VariantPtr value(g_variant_lookup_value(properties, key, G_VARIANT_TYPE_STRING));
  return value ? g_variant_get_string(value.get(), nullptr) : "";
}

}  // namespace

std::map<std::string, std::string> bluez_names_from_managed_objects(GVariant* answer) {
  std::map<std::string, std::string> names;
  if (answer == nullptr || !g_variant_is_of_type(answer, G_VARIANT_TYPE("(a{oa{sa{sv}}})"))) {
    return names;
  }
  const VariantPtr objects(g_variant_get_child_value(answer, 0));
  GVariantIter object_iter;
  g_variant_iter_init(&object_iter, objects.get());
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&object_iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    // The iterator hands over a new reference on each round; this releases it, also when
    // `continue` skips an object that is not a device.
    const VariantPtr owned_interfaces(interfaces);
    const VariantPtr device(
        g_variant_lookup_value(interfaces, "org.bluez.Device1", G_VARIANT_TYPE("a{sv}")));
    if (!device) continue;
    const std::string address = string_property(device.get(), "Address");
    std::string name = string_property(device.get(), "Alias");
    if (name.empty()) name = string_property(device.get(), "Name");
    // Devices lacking an address or both names are left out. emplace keeps the first entry if two
    // objects carry the same address.
    if (!address.empty() && !name.empty()) names.emplace(ascii_upper(address), std::move(name));
  }
  return names;
}

std::map<std::string, std::string> bluez_device_names() {
  GError* raw_error = nullptr;
  // Returns a reference to the process-wide connection, so the deleter gives up this reference and
  // does not close the bus explicitly.
  const std::unique_ptr<GDBusConnection, GObjectUnref> bus(
      g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &raw_error));
  std::unique_ptr<GError, GErrorFree> error(raw_error);
  if (!bus) return {};
  raw_error = nullptr;
  // The reply type is stated here, so a reply of another type fails the call and leaves `answer`
  // null, which the parser turns into an empty map.
  const VariantPtr answer(g_dbus_connection_call_sync(
      bus.get(), "org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
      nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs,
      nullptr, &raw_error));
  error.reset(raw_error);
  return bluez_names_from_managed_objects(answer.get());
}

}  // namespace tavelo::print_agent
