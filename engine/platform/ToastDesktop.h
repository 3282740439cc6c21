// The desktop toast: a dark pill with the message near the bottom of the screen, drawn over the
// game for Android's durations (short 2 s, long 3.5 s) and fading out at the end. A toast asked
// for while another shows waits for it, as on a phone. Built from "Prefabs/Toast" on a top
// canvas kept across scene loads; timed by unscaled game time.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Services.h"

namespace engine {

class ToastDesktop : public ToastService {
public:
    static constexpr const char* kPrefab = "Prefabs/Toast";
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;
    /// The last part of a toast's time, over which it fades out.
    static constexpr double kFadeSeconds = 0.4;

    /// Seconds a toast of that duration stays: "LENGTH_LONG", anything else is short.
    static double SecondsFor(const std::string& duration);

    ToastDesktop();
    ~ToastDesktop() override;
    void Show(const std::string& message, const std::string& duration) override;

    struct Visible {
        std::string message;
        double secondsLeft;
        /// 1 while shown, falling to 0 over the fade.
        float alpha;
    };
    /// The toast on screen now, if any.
    std::optional<Visible> Current() const;
    int Queued() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
