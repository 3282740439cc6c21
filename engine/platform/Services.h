// Device services that have no desktop library: ads, analytics, the store's review prompt and
// toasts. The game talks to these interfaces; the app installs an implementation, tests install
// the recorder and read what was asked.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AdsService;

/// How the analytics SDK starts: crash reporting, its own logging and the log priority (Android's
/// numbers: 2 verbose .. 6 error).
struct AnalyticsOptions {
    bool crashReporting = true;
    bool logging = true;
    int logLevel = 2;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Starts the SDK with the application key. The key is never written to any log.
    virtual void Start(const std::string& appKey, const AnalyticsOptions& options) {
        (void)appKey;
        (void)options;
    }
    virtual int AgentVersion() const { return 0; }
    virtual std::string ReleaseVersion() const { return {}; }
    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

class ToastService {
public:
    virtual ~ToastService() = default;
    /// duration: "LENGTH_SHORT" or "LENGTH_LONG".
    virtual void Show(const std::string& message, const std::string& duration) = 0;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    /// Asks the store for its review prompt; `done` runs when the flow ends.
    virtual void RequestReview(std::function<void(bool ok)> done) = 0;
};

/// One call a service received, for tests: ("analytics", "Level Completed", {"Action":"Level3"}).
struct ServiceCall {
    std::string service;
    std::string name;
    std::map<std::string, std::string> params;
};

class Services {
public:
    static AnalyticsService& Analytics();
    static ToastService& Toast();
    static ReviewService& Review();
    static AdsService& Ads();
    static void SetAnalytics(std::unique_ptr<AnalyticsService> s);
    static void SetToast(std::unique_ptr<ToastService> s);
    static void SetReview(std::unique_ptr<ReviewService> s);
    static void SetAds(std::unique_ptr<AdsService> s);
    /// The recorders for every service, keeping the call log (a harness start).
    static void InstallRecorders();

    /// Whole seconds of the run for ad pacing: unscaled game time, so a paused game still counts
    /// down. Tests set a clock of their own; an empty function goes back to game time.
    static int64_t NowSeconds();
    static void SetClock(std::function<int64_t()> clock);

    /// Everything any service was asked since the last Clear (the recorders write here, and the
    /// game's ad manager records its requests here too). Kept only while recording is on: the
    /// recorders turn it on, the real services off, so a played game keeps no log.
    static const std::vector<ServiceCall>& Calls();
    static void SetRecording(bool on);
    static bool Recording();
    static void Record(ServiceCall call);
    static void ClearCalls();
    static int Count(const std::string& service, const std::string& name);
    /// Back to the recorders and game time, with an empty call log (tests, shutdown).
    static void Reset();
};

} // namespace engine
