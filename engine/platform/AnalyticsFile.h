// The desktop analytics SDK: every event becomes one JSON line {"time", "name", "params"} appended
// to <data>/analytics.jsonl. Each line goes out in one append and is synced before LogEvent
// returns, so a crash loses at most the event being written and never damages earlier lines; a
// torn last line from an earlier crash is closed before the next event is written. The file is
// capped: at the size limit it becomes the one previous file (analytics.jsonl.1) and a new one
// starts, so the two together never hold much more than twice the limit.
#pragma once
#include <cstdint>
#include <string>

#include "engine/platform/Services.h"

namespace engine {

class AnalyticsFile : public AnalyticsService {
public:
    /// The file name inside the data folder.
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kPreviousFileName = "analytics.jsonl.1";
    /// Bytes the current file may reach before it is rotated.
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;

    explicit AnalyticsFile(uint64_t maxBytes = kDefaultMaxBytes) : maxBytes_(maxBytes) {}

    void Start(const std::string& appKey, const AnalyticsOptions& options) override;
    int AgentVersion() const override { return 1; }
    std::string ReleaseVersion() const override { return "house-1.0"; }
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) override;

    bool started() const { return started_; }

private:
    bool started_ = false;
    bool keyValid_ = false;
    bool writeFailed_ = false;
    uint64_t maxBytes_;
};

} // namespace engine
