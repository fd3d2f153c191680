/*
 * Runs a private message bus and a mocked BlueZ as two child processes, and steers the mock
 * through D-Bus calls. The constructor goes strictly in order: start the bus, read its address,
 * publish it in the environment, start the mock, connect, then wait until the mock owns its name.
 * The public helpers that change adapters, devices and answers go through one blocking call that
 * fails the running test on an error. Teardown closes the connection first, then ends the mock and
 * finally the bus.
 */
#include "support/bluez_stand_in.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavelo::print_agent::testing {
namespace {

// Also bounds the wait for a name to disappear, not just the start.
constexpr unsigned kStartLimitSeconds = 30;
constexpr int kCallTimeoutMs = 10000;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

// A null error is a legitimate input: reading a line at end of stream returns null without setting
// one.
std::string error_text(GError* error) { return error != nullptr ? error->message : "unknown"; }

// The daemon prints the address it listens on as its first line.
std::string read_bus_address(GSubprocess* daemon) {
  // Only the stream wrapper is owned here; the pipe it reads from belongs to the subprocess
  // object.
  const std::unique_ptr<GDataInputStream, GObjectUnref> lines(
      g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon)));
  GError* raw_error = nullptr;
  gchar* line = g_data_input_stream_read_line(lines.get(), nullptr, nullptr, &raw_error);
  const ErrorPtr error(raw_error);
  // Happens when the daemon exits before printing anything, for instance because it rejects its
  // configuration.
  if (line == nullptr)
    throw std::runtime_error("dbus-daemon gave no address: " + error_text(raw_error));
  std::string address(line);
  g_free(line);
  return address;
}

// Runs a private main loop until `name` has an owner on `bus` (or none, when `owned` is false),
// or the limit passes.
bool wait_for_name(GDBusConnection* bus, const char* name, bool owned) {
  // Name watchers deliver their callbacks to the context that is the thread's default when they
  // are created, so this one has to be pushed before the watch is set up. Otherwise the loop below
  // would never see them.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  // Lives on the stack while the watch and the timer hold its address, so both must be gone before
  // this function returns.
  struct Wait {
    bool want;
    bool reached = false;
    bool expired = false;
  } wait{.want = owned};
  // The watcher also reports the state it finds at the start, so a name that is already owned, or
  // already absent, ends the wait without any change on the bus.
  const guint watch = g_bus_watch_name_on_connection(
      bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, gpointer data) {
        auto* state = static_cast<Wait*>(data);
        if (state->want) state->reached = true;
      },
      [](GDBusConnection*, const gchar*, gpointer data) {
        auto* state = static_cast<Wait*>(data);
        if (!state->want) state->reached = true;
      },
      &wait, nullptr);
  // The loop blocks in each iteration; this source wakes it when nothing happens on the bus, so
  // that it can see the expiry.
  GSource* limit = g_timeout_source_new_seconds(kStartLimitSeconds);
  g_source_set_callback(
      limit,
      [](gpointer data) {
        static_cast<Wait*>(data)->expired = true;
        return G_SOURCE_REMOVE;
      },
      &wait, nullptr);
  g_source_attach(limit, context);
  while (!wait.reached && !wait.expired) g_main_context_iteration(context, TRUE);
  // Destroying detaches the source from the context, and the unref then drops the reference held
  // since its creation. After a timeout the source is already detached and destroying it again
  // does nothing.
  g_source_destroy(limit);
  g_source_unref(limit);
  g_bus_unwatch_name(watch);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return wait.reached;
}

// Kills the process, waits for its end and clears the caller's pointer. The cleared pointer makes
// a second call a no-op, which the destructor relies on after stop_bluez has already ended the
// mock.
void end_process(GSubprocess*& process) {
  if (process == nullptr) return;
  g_subprocess_force_exit(process);
  g_subprocess_wait(process, nullptr, nullptr);
  g_object_unref(process);
  process = nullptr;
}

}  // namespace

BluezStandIn::BluezStandIn() {
  GError* raw_error = nullptr;
  bus_daemon_ =
      g_subprocess_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                     G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                       &raw_error, "dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                       "--print-address=1", "--nofork", nullptr);
  if (bus_daemon_ == nullptr) {
    const ErrorPtr error(raw_error);
    throw std::runtime_error("cannot start dbus-daemon: " + error_text(raw_error));
  }
  const std::string address = read_bus_address(bus_daemon_);
  // The 1 overwrites an existing value. It has to be set before the code under test first connects
  // to the system bus, because GIO looks the address up when it makes that connection.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);

  const std::unique_ptr<GSubprocessLauncher, GObjectUnref> launcher(
      g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE));
  // Hands the mock the same address, so that its --system option leads to the private bus.
  g_subprocess_launcher_setenv(launcher.get(), "DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), TRUE);
  // Debian's own interpreter, which carries the python3-dbusmock package.
  bluez_ = g_subprocess_launcher_spawn(launcher.get(), &raw_error, "/usr/bin/python3", "-m",
                                       "dbusmock", "--system", "-t", "bluez5", nullptr);
  if (bluez_ == nullptr) {
    const ErrorPtr error(raw_error);
    throw std::runtime_error("cannot start the BlueZ stand-in: " + error_text(raw_error));
  }
  // A connection of its own rather than the shared one from g_bus_get, so closing it in the
  // destructor leaves other users of the bus alone. The message bus flag makes GIO register with
  // the daemon, without which calls to named services would not be routed.
  bus_ = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error);
  if (bus_ == nullptr) {
    const ErrorPtr error(raw_error);
    throw std::runtime_error("cannot reach the private bus: " + error_text(raw_error));
  }
  // A successful spawn only means that Python was launched. Owning the name shows that the mock
  // has reached the bus, so calls can be addressed to it.
  if (!wait_for_name(bus_, "org.bluez", true))
    throw std::runtime_error("the BlueZ stand-in never came up");
}

// The connection is closed while its bus still runs, and the mock ends before the bus it is
// attached to.
BluezStandIn::~BluezStandIn() {
  if (bus_ != nullptr) {
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }
  end_process(bluez_);
  end_process(bus_daemon_);
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// The floating `arguments` are consumed by the call, so callers build them inline and never free
// them. ASSERT_NE returns from this function only: the test is marked as failed, but the caller
// carries on unless it checks for that.
void BluezStandIn::call_mock(const std::string& path, const char* interface, const char* method,
                             GVariant* arguments) const {
  GError* raw_error = nullptr;
  GVariant* answer = g_dbus_connection_call_sync(bus_, "org.bluez", path.c_str(), interface, method,
                                                 arguments, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                 kCallTimeoutMs, nullptr, &raw_error);
  const ErrorPtr error(raw_error);
  ASSERT_NE(answer, nullptr) << method << ": " << error_text(raw_error);
  g_variant_unref(answer);
}

void BluezStandIn::add_adapter(const std::string& name) const {
  call_mock("/org/bluez", "org.bluez.Mock", "AddAdapter",
            g_variant_new("(ss)", name.c_str(), "tavelo-test"));
}

void BluezStandIn::add_device(const std::string& adapter, const std::string& address,
                              const std::string& alias) const {
  call_mock("/org/bluez", "org.bluez.Mock", "AddDevice",
            g_variant_new("(sss)", adapter.c_str(), address.c_str(), alias.c_str()));
}

void BluezStandIn::pair(const std::string& adapter, const std::string& address) const {
  call_mock("/org/bluez", "org.bluez.Mock", "PairDevice",
            g_variant_new("(ssi)", adapter.c_str(), address.c_str(), 0x5a020c));
}

// Sends a dictionary with a single entry, so the object's other properties are not part of the
// update. Passing the builder to g_variant_new ends it and releases its contents, which is why no
// cleanup follows.
void BluezStandIn::set_property(const std::string& path, const std::string& interface,
                                const std::string& key, GVariant* value) const {
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", key.c_str(), value);
  call_mock(path, "org.freedesktop.DBus.Mock", "UpdateProperties",
            g_variant_new("(sa{sv})", interface.c_str(), &properties));
}

// The strings are, in order, the interface, the method, its input signature, its output signature
// and the Python body. The method is placed on "/", where BlueZ offers its object manager.
void BluezStandIn::answer_managed_objects_with(const std::string& signature,
                                               const std::string& answer_code) const {
  call_mock("/", "org.freedesktop.DBus.Mock", "AddMethod",
            g_variant_new("(sssss)", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", "",
                          signature.c_str(), answer_code.c_str()));
}

void BluezStandIn::stop_bluez() {
  end_process(bluez_);
  // The process is dead by now, but the bus drops the name only once it notices the lost
  // connection. Waiting for that keeps a test from still finding an owner.
  ASSERT_TRUE(wait_for_name(bus_, "org.bluez", false));
}

std::string bluez_device_path(const std::string& adapter, const std::string& address) {
  std::string device = address;
  // D-Bus object paths allow only letters, digits and underscores between the slashes, so the
  // colons cannot stay.
  std::ranges::replace(device, ':', '_');
  return "/org/bluez/" + adapter + "/dev_" + device;
}

}  // namespace tavelo::print_agent::testing
