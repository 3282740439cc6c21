/*
 * Routes the program's spdlog messages to stderr, an optional file and an in-memory buffer that
 * can be searched afterwards. Init builds a new default logger each time, but the buffer is a
 * single shared instance, so captured lines survive another Init until Clear.
 */
#include "engine/app/Log.h"

#include <deque>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::deque<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is the bare message, without the time and level of the pattern, and is
        // copied because it is only a view.
        lines.emplace_back(msg.payload.data(), msg.payload.size());
        // Each call adds one line, so dropping one is enough to hold the limit.
        if (lines.size() > 20000) lines.pop_front();
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& Capture() {
    static std::shared_ptr<CaptureSink> c = std::make_shared<CaptureSink>();
    return c;
}

} // namespace

void Log::Init(const std::filesystem::path& file, bool quiet) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    // Quiet affects stderr alone; the file and the buffer still receive debug messages.
    console->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!file.empty()) {
        // A file that cannot be opened costs only that sink; logging goes on with the others.
        try {
            // The true argument truncates, so the file holds only the latest run.
            auto f = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
            sinks.push_back(f);
        } catch (const spdlog::spdlog_ex& e) {
            fprintf(stderr, "cannot open log file %s: %s\n", file.string().c_str(), e.what());
        }
    }
    sinks.push_back(Capture());
    auto logger = std::make_shared<spdlog::logger>("carrom", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    spdlog::set_default_logger(logger);
}

std::vector<std::string> Log::Captured() {
    auto& c = Capture();
    return {c->lines.begin(), c->lines.end()};
}

bool Log::Contains(std::string_view fragment) {
    for (auto& l : Capture()->lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() { Capture()->lines.clear(); }

} // namespace engine
