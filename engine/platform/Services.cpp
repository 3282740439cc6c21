/*
 * Holds the process-wide set of device services and an optional log of what they were asked. Each
 * service sits in a function-local static that starts out as a recorder and can be replaced
 * through its setter. The recorders pass every call to Services::Record, which keeps it only while
 * recording is on. Nothing here takes a lock around this shared state.
 */
#include "engine/platform/Services.h"

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/platform/AdsRecorder.h"

namespace engine {

namespace {

// Function-local statics are built on first use, so these accessors also work during another
// file's static initialisation.
std::vector<ServiceCall>& CallLog() {
    static std::vector<ServiceCall> c;
    return c;
}

class RecordingAnalytics : public AnalyticsService {
public:
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) override {
        Services::Record({"analytics", name, params});
    }
};

class RecordingToast : public ToastService {
public:
    void Show(const std::string& message, const std::string& duration) override {
        spdlog::info("toast: {}", message);
        Services::Record({"toast", message, {{"duration", duration}}});
    }
};

class RecordingReview : public ReviewService {
public:
    void RequestReview(std::function<void(bool)> done) override {
        Services::Record({"review", "RequestReview", {}});
        // The callback runs before RequestReview returns, so a caller must be ready for its answer
        // at once.
        if (done) done(true);
    }
};

std::unique_ptr<AnalyticsService>& A() {
    static std::unique_ptr<AnalyticsService> a = std::make_unique<RecordingAnalytics>();
    return a;
}
std::unique_ptr<ToastService>& T() {
    static std::unique_ptr<ToastService> t = std::make_unique<RecordingToast>();
    return t;
}
std::unique_ptr<ReviewService>& R() {
    static std::unique_ptr<ReviewService> r = std::make_unique<RecordingReview>();
    return r;
}

std::unique_ptr<AdsService>& Ad() {
    static std::unique_ptr<AdsService> a = std::make_unique<RecordingAds>();
    return a;
}
// Starts off, so the default recorders keep nothing until InstallRecorders or SetRecording(true).
bool& RecordingOn() {
    static bool on = false;
    return on;
}

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> c;
    return c;
}

} // namespace

// The reference lasts only until SetAds, InstallRecorders or Reset replaces the object, so fetch
// it anew rather than storing it. The same goes for the other services.
AdsService& Services::Ads() { return *Ad(); }
void Services::SetAds(std::unique_ptr<AdsService> s) { Ad() = std::move(s); }

// Leaves the clock and any calls already logged as they are; Reset is the one that clears both.
void Services::InstallRecorders() {
    A() = std::make_unique<RecordingAnalytics>();
    T() = std::make_unique<RecordingToast>();
    R() = std::make_unique<RecordingReview>();
    Ad() = std::make_unique<RecordingAds>();
    RecordingOn() = true;
}

int64_t Services::NowSeconds() {
    if (Clock()) return Clock()();
    // The cast drops the fraction: 12.9 seconds gives 12.
    return static_cast<int64_t>(Time::unscaledTime());
}
void Services::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

AnalyticsService& Services::Analytics() { return *A(); }
ToastService& Services::Toast() { return *T(); }
ReviewService& Services::Review() { return *R(); }
void Services::SetAnalytics(std::unique_ptr<AnalyticsService> s) { A() = std::move(s); }
void Services::SetToast(std::unique_ptr<ToastService> s) { T() = std::move(s); }
void Services::SetReview(std::unique_ptr<ReviewService> s) { R() = std::move(s); }

const std::vector<ServiceCall>& Services::Calls() { return CallLog(); }
void Services::SetRecording(bool on) {
    RecordingOn() = on;
    // Switching off also empties the log, so read Calls or Count first.
    if (!on) ClearCalls();
}
bool Services::Recording() { return RecordingOn(); }

void Services::Record(ServiceCall call) {
    if (!RecordingOn()) return;
    auto& c = CallLog();
    c.push_back(std::move(call));
    // The log holds at most 10000 calls: the 10001st pushes out the oldest, and Count then no
    // longer sees it.
    if (c.size() > 10000) c.erase(c.begin());
}
void Services::ClearCalls() { CallLog().clear(); }
int Services::Count(const std::string& service, const std::string& name) {
    int n = 0;
    for (auto& c : CallLog())
        if (c.service == service && c.name == name) ++n;
    return n;
}
// Recording stays on afterwards, because InstallRecorders turns it on. Clearing last also drops
// anything the replaced services record while being destroyed.
void Services::Reset() {
    InstallRecorders();
    Clock() = nullptr;
    ClearCalls();
}

} // namespace engine
