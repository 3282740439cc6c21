// Game time, advanced by the frame loop (the app from the clock, the test harness by exactly
// 1/60 s per frame). Game code reads time only from here, so pauses and tests stay exact.
#pragma once

namespace engine {

class Time {
public:
    /// Scaled seconds since the previous frame.
    static float deltaTime() { return static_cast<float>(delta_ * timeScale_); }
    static float unscaledDeltaTime() { return static_cast<float>(delta_); }
    /// Scaled seconds since the start of the run.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float s) { fixedDelta_ = s; }
    static long frameCount() { return frameCount_; }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Called once per frame by the frame loop, before anything else of the frame.
    static void Advance(double unscaledSeconds) {
        delta_ = unscaledSeconds;
        unscaledTime_ += unscaledSeconds;
        time_ += unscaledSeconds * timeScale_;
        ++frameCount_;
    }
    static void Reset() {
        delta_ = 0;
        time_ = unscaledTime_ = 0;
        frameCount_ = 0;
        timeScale_ = 1;
        fixedDelta_ = 1.f / 60.f;
        targetFrameRate_ = -1;
    }

private:
    static inline double delta_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long frameCount_ = 0;
    static inline double timeScale_ = 1;
    static inline float fixedDelta_ = 1.f / 60.f;
    static inline int targetFrameRate_ = -1;
};

} // namespace engine
