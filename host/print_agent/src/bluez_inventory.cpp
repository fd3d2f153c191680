/*
 * Reads BlueZ's object tree over D-Bus and turns it into plain lists of adapters and devices.
 * ask_bluez opens a private connection, makes one GetManagedObjects call, closes the connection
 * and passes the reply to inventory_from_managed_objects, which walks it object by object.
 * Property reads go through typed_property, so a missing key and a value of the wrong type look
 * the same. Failures come back as messages ready to show to the user. GLib references are held in
 * unique_ptr with small deleters, so early returns release them.
 */
#include "bluez_inventory.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "ascii_case.hpp"
#include "bluetooth_texts.hpp"

namespace tavelo::print_agent {
namespace {

// Limits the wait for the GetManagedObjects reply; it is not applied to opening the connection.
constexpr int kBusTimeoutMs = 2000;

// Deleters that let unique_ptr own GLib objects. unique_ptr skips its deleter for a null pointer,
// so a GLib call that returned null can be wrapped directly.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Returns a new reference, or null when the key is missing or its value has another type. It
// serves both levels of the reply: interface name to property dictionary, and property name to
// boxed value, which the lookup unwraps.
VariantPtr typed_property(GVariant* properties, const char* key, const GVariantType* type) {
  return VariantPtr(g_variant_lookup_value(properties, key, type));
}

// The text belongs to the variant, so it is copied into the returned string before `value`
// releases it. An absent property reads as "".
std::string string_property(GVariant* properties, const char* key) {
  const VariantPtr value = typed_property(properties, key, G_VARIANT_TYPE_STRING);
  return value ? g_variant_get_string(value.get(), nullptr) : "";
}

bool bool_property(GVariant* properties, const char* key) {
  const VariantPtr value = typed_property(properties, key, G_VARIANT_TYPE_BOOLEAN);
  return value && g_variant_get_boolean(value.get());
}

// True when the device's UUID list contains the serial port profile. Without a UUIDs property of
// type string array the answer is false.
bool offers_serial_port(GVariant* properties) {
  const VariantPtr uuids = typed_property(properties, "UUIDs", G_VARIANT_TYPE_STRING_ARRAY);
  if (!uuids) return false;
  // g_variant_get_strv allocates just the array, which ends in a null pointer; the strings still
  // belong to `uuids`. So g_free on the array is enough, and `uuids` has to outlive the loop.
  const std::unique_ptr<const gchar*, GFree> list(g_variant_get_strv(uuids.get(), nullptr));
  for (const gchar* const* uuid = list.get(); *uuid != nullptr; ++uuid) {
    // The constant is written in lower case, so the reported UUID is lowered first to make the
    // comparison ignore case.
    if (ascii_lower(*uuid) == kSerialPortProfile) return true;
  }
  return false;
}

// Builds one device from its Device1 properties. The address is put in upper case because other
// code matches it by exact string comparison, for example with the addresses read from bound
// ports.
BluetoothDevice device_from(GVariant* properties) {
  BluetoothDevice device{.address = ascii_upper(string_property(properties, "Address")),
                         .name = string_property(properties, "Alias"),
                         .adapter = {},
                         .paired = bool_property(properties, "Paired"),
                         .serial_port = offers_serial_port(properties)};
  if (device.name.empty()) device.name = string_property(properties, "Name");
  const VariantPtr adapter = typed_property(properties, "Adapter", G_VARIANT_TYPE_OBJECT_PATH);
  if (adapter) device.adapter = g_variant_get_string(adapter.get(), nullptr);
  return device;
}

}  // namespace

// Checks the type of the whole reply first, since the child access and the iterator format below
// rely on that shape. A null answer is refused in the same way. An empty object list is a valid
// reply and gives an empty inventory.
std::expected<BluezInventory, std::string> inventory_from_managed_objects(GVariant* answer) {
  if (answer == nullptr || !g_variant_is_of_type(answer, G_VARIANT_TYPE("(a{oa{sa{sv}}})"))) {
    return std::unexpected(kBluezUnreadable);
  }
  BluezInventory inventory;
  const VariantPtr objects(g_variant_get_child_value(answer, 0));
  GVariantIter object_iter;
  g_variant_iter_init(&object_iter, objects.get());
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  // "&o" lends the path without a copy, while "@a{sa{sv}}" hands over a new reference to the
  // interfaces. That reference is therefore wrapped at once in the loop body, or each round would
  // leak it.
  while (g_variant_iter_next(&object_iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    const VariantPtr owned_interfaces(interfaces);
    if (const VariantPtr adapter =
            typed_property(interfaces, "org.bluez.Adapter1", G_VARIANT_TYPE("a{sv}"))) {
      inventory.adapters.push_back(
          {.path = path, .powered = bool_property(adapter.get(), "Powered")});
    }
    if (const VariantPtr device =
            typed_property(interfaces, "org.bluez.Device1", G_VARIANT_TYPE("a{sv}"))) {
      BluetoothDevice found = device_from(device.get());
      // A device without a readable address is dropped, because the address is the key by which
      // devices are matched to ports.
      if (!found.address.empty()) inventory.devices.push_back(std::move(found));
    }
  }
  return inventory;
}

// Each early return yields a user message. Only a reply that arrived is parsed, and the parser can
// still refuse it.
std::expected<BluezInventory, std::string> ask_bluez() {
  // A connection of our own: the shared system bus object ends the whole process when the
  // bus goes away, and it would keep pointing at an old bus.
  GError* raw_error = nullptr;
  const std::unique_ptr<gchar, GFree> address(
      g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &raw_error));
  ErrorPtr error(raw_error);
  if (!address) return std::unexpected(kBluezAbsent);
  // Ownership of any earlier error has moved to `error`. GLib expects the error slot to be null on
  // entry, so it is cleared before each further call.
  raw_error = nullptr;
  // A connection made by address needs both flags: one runs the client side of authentication, the
  // other registers with the message bus, without which calls to a named service are not routed.
  const std::unique_ptr<GDBusConnection, GObjectUnref> bus(g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error));
  error.reset(raw_error);
  if (!bus) return std::unexpected(kBluezAbsent);
  raw_error = nullptr;
  // The expected reply type is left null, so a reply of another shape gets as far as the check in
  // inventory_from_managed_objects. The no-auto-start flag keeps a mere query from launching
  // BlueZ.
  const VariantPtr answer(g_dbus_connection_call_sync(
      bus.get(), "org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
      nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, &raw_error));
  error.reset(raw_error);
  // Closed before the answer is examined, so the success and failure paths both leave no open
  // connection. The answer holds its own data and stays valid.
  g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
  if (!answer) {
    // Only "nobody owns the name" means BlueZ is not running; any other failure of a running
    // service is an answer we cannot use.
    const bool absent =
        error && (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                  g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER));
    return std::unexpected(absent ? kBluezAbsent : kBluezUnreadable);
  }
  return inventory_from_managed_objects(answer.get());
}

}  // namespace tavelo::print_agent
