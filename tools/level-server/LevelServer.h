// The level server: stores the level tables that authors upload from the editor, serves them back
// byte for byte, soft-deletes them, and serves a static folder (the cross-promotion files).
//
// Requests (all paths fixed by the game client):
//   POST /boardgames/carrom/fetch.php        form: body=<levels table>, user=<name>  -> <name>.json
//   GET  /boardgames/carrom/<name>.json      the stored bytes; 404 when missing
//   POST /boardgames/carrom/delete_file.php  form: filename=<name>[.json]  -> moved into history
//   GET  /<path>                             a file of the static folder
// Every replaced or deleted version is kept under <root>/history/<name>/.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace levelserver {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 = any free port
    std::filesystem::path root;       // the levels folder (created when missing)
    std::filesystem::path staticDir;  // served under "/"; empty = none
    std::size_t maxBody = 1u << 20;   // bytes of one request body, as sent (form-encoded)
    std::vector<std::string> corsOrigins;  // browser origins allowed to call the server

    // Worker threads, and how long one client may keep a worker: per read or write, and for a
    // whole request body. A slow or stalled client is dropped after these, so it cannot hold up
    // the other workers for long.
    int workers = 32;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 2;
    int bodyDeadlineSeconds = 20;
    // One line per request; default: standard error. Called from worker threads (serialised).
    std::function<void(std::string_view)> log;
};

class LevelServer {
public:
    explicit LevelServer(Options options);
    /// Opens the folders, binds and starts serving on a background thread. False (with a log
    /// line) when the folder cannot be opened or the address cannot be bound.
    bool Start();
    /// The bound port (the chosen one when Options::port was 0); 0 before Start.
    int Port() const;
    /// Stops accepting and waits for the serving thread. Safe to call twice.
    void Stop();
    ~LevelServer();

    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace levelserver
