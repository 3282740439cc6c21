// Device services that have no desktop library: ads, analytics, the store's review prompt and
// toasts. The game talks to these interfaces; the app installs an implementation, tests install
// the recorder and read what was asked.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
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
    static void SetAnalytics(std::unique_ptr<AnalyticsService> s);
    static void SetToast(std::unique_ptr<ToastService> s);
    static void SetReview(std::unique_ptr<ReviewService> s);

    /// Everything any service was asked since the last Clear (the recorders write here, and the
    /// game's ad manager records its requests here too).
    static const std::vector<ServiceCall>& Calls();
    static void Record(ServiceCall call);
    static void ClearCalls();
    static int Count(const std::string& service, const std::string& name);
    /// Back to the recorders (tests, shutdown).
    static void Reset();
};

} // namespace engine
