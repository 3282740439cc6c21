// level-server: serves the levels folder to the editor and a static folder (the cross-promotion
// files) to the game. See LevelServer.h for the requests.
#include "LevelServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {
// A volatile sig_atomic_t is a type that a signal handler may portably write, so the handler only
// sets this flag and the shutdown runs in main.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    levelserver::Options options;
    CLI::App app{"Level server for the carrom level editor"};
    app.add_option("--host", options.host, "address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "port to listen on (0: any free port)")->capture_default_str();
    app.add_option("--root", options.root, "the levels folder (created when missing)")->required();
    app.add_option("--static", options.staticDir, "a folder served as static files under /");
    app.add_option("--max-body", options.maxBody, "largest request body in bytes")->capture_default_str();
    app.add_option("--cors-origin", options.corsOrigins, "a browser origin allowed to call the server (repeatable)");
    app.add_option("--workers", options.workers, "worker threads")->capture_default_str();
    // The macro returns from main on a parse error or after --help, so nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    // Without this, writing to a connection the client has closed could end the whole process; now
    // the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    levelserver::LevelServer server(options);
    if (!server.Start()) return 1;
    // Asks the server for its port, since with --port 0 the bound port differs from the option.
    std::cerr << "level server on http://" << options.host << ":" << server.Port() << " levels in "
              << options.root.string() << (options.staticDir.empty() ? "" : ", static files from " + options.staticDir.string())
              << '\n';
    while (!stopRequested) pause();
    server.Stop();
    return 0;
}
