#pragma once

namespace tavelo::app {

// Builds the application from its compiled-in configuration and runs the window's event
// loop until the main window closes. Returns the process exit status.
int run(int argc, char** argv);

}  // namespace tavelo::app
