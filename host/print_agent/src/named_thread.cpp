/*
 * Runs a function on a detached thread that names itself first, since macOS can only name the
 * calling thread.
 */
#include "named_thread.hpp"

#include <pthread.h>

#include <string>
#include <system_error>
#include <thread>

namespace tavelo::print_agent {
namespace {

#ifdef __APPLE__
void name_this_thread(const std::string& name) { pthread_setname_np(name.c_str()); }
#else
// Linux refuses a longer name outright instead of cutting it: "tavelo-print-http" has 17
// characters and becomes "tavelo-print-ht".
constexpr std::size_t kMaxThreadName = 15;
void name_this_thread(const std::string& name) {
  pthread_setname_np(pthread_self(), name.substr(0, kMaxThreadName).c_str());
}
#endif

}  // namespace

void spawn_named_thread(const char* name, std::function<void()> body) {
  try {
    std::thread([name = std::string(name), body = std::move(body)] {
      name_this_thread(name);
      body();
    }).detach();
  } catch (const std::system_error&) {
    // Without the thread its service is simply absent.
  }
}

}  // namespace tavelo::print_agent
