#pragma once

#include <gio/gio.h>

#include <string>

namespace tavelo::print_agent::testing {

// BlueZ stood in by python-dbusmock's bluez5 template on a private message bus, which the agent
// reaches as its system bus (DBUS_SYSTEM_BUS_ADDRESS) while this object lives. No Bluetooth
// hardware, no root, no real system bus.
class BluezStandIn {
 public:
  BluezStandIn();
  ~BluezStandIn();
  BluezStandIn(const BluezStandIn&) = delete;
  BluezStandIn& operator=(const BluezStandIn&) = delete;

  void add_adapter(const std::string& name) const;
  // A device the adapter has seen, named `alias`, not paired.
  void add_device(const std::string& adapter, const std::string& address,
                  const std::string& alias) const;
  // Pairs a device as a phone would be (its own fixed list of profiles).
  void pair(const std::string& adapter, const std::string& address) const;
  // Sets one property of an object's interface to `value` (floating references are taken).
  void set_property(const std::string& path, const std::string& interface, const std::string& key,
                    GVariant* value) const;
  // Makes every later GetManagedObjects answer `answer_code` (Python, assigns `ret`), of type
  // `signature`.
  void answer_managed_objects_with(const std::string& signature,
                                   const std::string& answer_code) const;
  // Ends BlueZ; the bus itself stays.
  void stop_bluez();

 private:
  void call_mock(const std::string& path, const char* interface, const char* method,
                 GVariant* arguments) const;

  GSubprocess* bus_daemon_ = nullptr;
  GSubprocess* bluez_ = nullptr;
  GDBusConnection* bus_ = nullptr;
};

// A device's object path: "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF".
std::string bluez_device_path(const std::string& adapter, const std::string& address);

}  // namespace tavelo::print_agent::testing
