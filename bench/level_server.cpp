// Uploads per second to the level server on loopback, against the same client and the same
// bodies posted to a bare server that reads the form and answers without storing.
// Prints BENCH level_server_uploads_per_s, loopback_http_floor_per_s and their ratio.
#include "LevelServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A 20-level table of eight objects each, form-encoded as the editor sends it.
std::string UploadForm() {
    std::string table = "{";
    for (int level = 1; level <= 20; ++level) {
        if (level > 1) table += ",";
        table += "\"Level" + std::to_string(level) + "\":{";
        for (int i = 0; i < 8; ++i) {
            if (i) table += ",";
            table += "\"Object" + std::to_string(i) + "\":{\"Name\":\"Wall\",\"pos\":[1.10000002384186," +
                     std::to_string(i) + ",-9.10000038146973],\"scale\":[1,1,1],\"rot\":45}";
        }
        table += "}";
    }
    table += "}";
    std::string form = "user=bench&body=";
    // Form encoding: letters, digits, '-', '.' and '_' pass as they are and every other byte
    // becomes '%' with two hex digits, so '{' is sent as %7B and a quote as %22. The loop variable
    // is unsigned because std::isalnum must not be given a negative value.
    for (unsigned char c : table) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') form += static_cast<char>(c);
        else {
            // Room for '%', two hex digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            form += hex;
        }
    }
    return form;
}

// Posts the form over one client, one request at a time, for at least the given seconds and
// returns completed uploads per second, or 0 as soon as one fails.
double UploadsPerSecond(int port, const std::string& form, double seconds) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // Untimed requests first, so connecting and first-use work stay out of the rate. Their results
    // are ignored; the timed loop checks its own.
    for (int i = 0; i < 20; ++i) client.Post("/boardgames/carrom/fetch.php", form, "application/x-www-form-urlencoded");
    const auto start = std::chrono::steady_clock::now();
    int count = 0;
    double elapsed = 0;
    while (elapsed < seconds) {
        auto res = client.Post("/boardgames/carrom/fetch.php", form, "application/x-www-form-urlencoded");
        if (!res || res->status != 200) {
            std::fprintf(stderr, "upload failed\n");
            return 0;
        }
        ++count;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The clock is read after each reply, so the last upload may end past the limit; dividing by
    // the real elapsed time keeps the rate right. 500 uploads in 0.502 s give 996 per second.
    return count / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string form = UploadForm();
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("bench-level-server-" + std::to_string(::getpid()));

    levelserver::Options options;
    options.port = 0;
    options.root = root;
    options.log = [](std::string_view) {};
    levelserver::LevelServer server(options);
    if (!server.Start()) return 1;

    httplib::Server floor;
    floor.set_tcp_nodelay(true);
    floor.Post("/boardgames/carrom/fetch.php",
               [](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
                   std::string body;
                   // Returning true asks the reader for the next chunk; false would break off the
                   // upload.
                   reader([&](const char* d, size_t n) { return body.append(d, n), true; });
                   res.set_content("ok\n", "text/plain");
               });
    // Bound before the thread starts, so the port number is known here while the accept loop runs
    // there.
    const int floorPort = floor.bind_to_any_port("127.0.0.1");
    std::thread floorThread([&] { floor.listen_after_bind(); });

    // Alternate the two so a busy moment of the machine hits both alike.
    double stored = 0, bare = 0;
    for (int round = 0; round < 3; ++round) {
        stored += UploadsPerSecond(server.Port(), form, 0.5);
        bare += UploadsPerSecond(floorPort, form, 0.5);
    }
    stored /= 3;
    bare /= 3;
    // Ends listen_after_bind, without which the join would wait forever.
    floor.stop();
    floorThread.join();
    server.Stop();
    // Removed only once the server using it has been stopped.
    fs::remove_all(root);

    std::printf("BENCH level_server_uploads_per_s %.0f 1/s\n", stored);
    std::printf("BENCH loopback_http_floor_per_s %.0f 1/s\n", bare);
    std::printf("BENCH level_server_vs_floor_ratio %.3f x\n", bare > 0 ? stored / bare : 0.0);
    std::printf("(upload body %zu bytes)\n", form.size());
    return 0;
}
