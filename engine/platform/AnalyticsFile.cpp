/*
 * Turns each event into one line of JSON and appends it to a file, moving that file aside first
 * when the line would take it past the size limit. LogEvent builds the whole line in memory,
 * resolves the path, rotates if needed and hands the text to AppendLine, which has one form for
 * POSIX and one for Windows. An event that cannot be written is dropped, not queued. Start only
 * checks the key and logs the settings; LogEvent does not ask whether it ran.
 */
#include "engine/platform/AnalyticsFile.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/data/Json.h"
#include "engine/storage/Files.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// ISO 8601 in UTC with milliseconds: the event's wall-clock time is data, not game logic.
std::string NowIso() {
    using namespace std::chrono;
    // The clock is read once so that the seconds and the milliseconds belong to the same instant.
    // For 1700000000123 ms since the epoch the remainder is 123, printed as ".123Z".
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
#if defined(_WIN32)
    // The two platforms take these arguments in opposite order.
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// 20 upper-case letters and digits.
bool LooksLikeKey(const std::string& key) {
    if (key.size() != 20) return false;
    // The unsigned type matters: isdigit and isupper are undefined for negative values, which a
    // plain char can hold.
    for (unsigned char c : key)
        if (!std::isdigit(c) && !std::isupper(c)) return false;
    return true;
}

#if !defined(_WIN32)
// Appends with one write after making sure the file ends with a newline.
bool AppendLine(const std::filesystem::path& path, std::string line) {
    // O_APPEND puts each write at the current end of the file; read access is needed for the pread
    // below.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // Starts as a newline so that a failed read adds nothing to the line.
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
    }
    const char* p = line.data();
    size_t left = line.size();
    bool ok = true;
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The calls stand before "&& ok" so that the sync and the close still happen after a failed
    // write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok;
}
#else
bool AppendLine(const std::filesystem::path& path, std::string line) {
    std::FILE* f = std::fopen(path.string().c_str(), "ab");
    if (!f) return false;
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
#endif

} // namespace

void AnalyticsFile::Start(const std::string& appKey, const AnalyticsOptions& options) {
    started_ = true;
    // A bad key changes only which warning is logged; the service starts either way.
    keyValid_ = LooksLikeKey(appKey);
    // The key itself never reaches the log.
    if (appKey.empty()) spdlog::warn("analytics: no application key configured; events are kept in {} only", kFileName);
    else if (!keyValid_) spdlog::warn("analytics: the application key is not 20 upper-case letters and digits");
    spdlog::info("analytics: started (crash reporting {}, logging {}, level {}), events to {}", options.crashReporting,
                 options.logging, options.logLevel, kFileName);
}

void AnalyticsFile::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    Json line = Json::object();
    line["time"] = NowIso();
    line["name"] = name;
    Json p = Json::object();
    for (const auto& [k, v] : params) p[k] = v;
    line["params"] = std::move(p);
    // Text from anywhere in the game may be bad UTF-8: replace, never throw.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";

    auto path = Files::Resolve(kFileName);
    if (path) {
        // Rotate before the line that would pass the limit; the previous file is replaced.
        std::error_code ec;
        // For a missing file this sets ec and returns a huge number, so ec has to be tested before
        // size.
        uint64_t size = std::filesystem::file_size(*path, ec);
        // With a limit of 1048576, a file of 1048500 bytes and a line of 100 would reach 1048600,
        // so it rotates. An empty file is left alone, so a single line longer than the limit is
        // still written.
        if (!ec && size > 0 && size + text.size() > maxBytes_) {
            if (auto previous = Files::Resolve(kPreviousFileName)) {
                std::filesystem::rename(*path, *previous, ec);
                // After a failed rename the event still goes to the current file, which then grows
                // past the limit.
                if (ec) spdlog::warn("analytics: cannot rotate {}: {}", kFileName, ec.message());
            }
        }
    }
    if (!path || !AppendLine(*path, std::move(text))) {
        // Logged at the first failure of a row only; a successful write clears the flag, so a
        // later failure is reported again.
        if (!writeFailed_) spdlog::error("analytics: cannot append to {}; events are dropped", path ? path->string() : kFileName);
        writeFailed_ = true;
        return;
    }
    writeFailed_ = false;
}

} // namespace engine
