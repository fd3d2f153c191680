#include <print_agent/print_agent.hpp>

#include "app/application.hpp"

int main(int argc, char** argv) {
  // The print agent serves browser clients even while the window is still being built.
  tavelo::print_agent::start();
  return tavelo::app::run(argc, argv);
}
