/*
 * Starts the service and keeps it up until SIGTERM or SIGINT. Settings, signal mask, crypto, data
 * directory, database and server come up in that order, and a step that fails prints one line to
 * stderr and ends the process with 1. Once the server has started, the main thread only waits in
 * sigwait and then stops it.
 */
#include <csignal>
#include <filesystem>
#include <iostream>

#include "db/open_database.hpp"
#include "http/server.hpp"
#include "http/uploads_import.hpp"
#include "settings.hpp"
#include "tokens.hpp"

namespace {

int fail(const std::string& message) {
  std::cerr << "tavelo-service: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavelo;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto settings = parse_settings(args, process_environment());
  if (!settings) return fail(settings.error() + " (see --help)");
  if (settings->show_help) {
    std::cout << settings_help();
    return 0;
  }

  // Signals are taken by sigwait below; block them before any thread starts so that none of
  // the listener threads receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A write to a connection the peer has closed then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  if (auto ready = init_crypto(); !ready) return fail(ready.error());
  std::error_code ec;
  std::filesystem::create_directories(settings->data_dir, ec);
  if (ec)
    return fail("cannot create data directory " + settings->data_dir.string() + ": " +
                ec.message());
  auto db = db::open_database(*settings);
  if (!db) return fail(db.error());
  // Earlier versions kept uploaded images as files here; the database now holds them.
  auto upload_files = settings->data_dir / "uploads";
  if (std::filesystem::is_directory(upload_files, ec)) {
    auto imported = http::import_upload_files(**db, upload_files);
    if (!imported) return fail(imported.error());
    std::cerr << "tavelo-service: imported " << *imported << " uploaded images from "
              << upload_files.string() << " into the database\n";
  }

  http::Server server(*settings, **db);
  if (auto bound = server.bind(); !bound) return fail(bound.error());
  server.start();
  // Printed after binding, so a port given as 0 shows as the one picked; std::endl flushes the
  // line to a reader on a pipe.
  std::cout << "tavelo-service listening api=" << server.api_origin()
            << " web=" << server.web_origin() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  server.stop();
  return 0;
}
