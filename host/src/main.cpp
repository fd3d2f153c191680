#include <print_agent/print_agent.hpp>

#include "app/application.hpp"
#include "app/startup_marks.hpp"

int main(int argc, char** argv) {
  tavelo::app::mark_startup("process-entered");
  // The print agent serves browser clients even while the window is still being built.
  tavelo::print_agent::start();
  tavelo::app::mark_startup("print-agent-started");
  return tavelo::app::run(argc, argv);
}
