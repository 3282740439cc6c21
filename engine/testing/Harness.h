// The headless harness: the real app with a fixed 1/60 s frame, a temporary data folder and
// injected input. Used by tests, the level solver and benchmarks.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::testing {

struct HarnessOptions {
    int width = 1080;
    int height = 1920;
    /// Empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    /// Empty: the source tree's assets.
    std::filesystem::path assetsDir;
    /// Start scene (name or build index); empty loads build index 0.
    std::string scene;
    std::vector<std::string> sets;
    /// Draw every frame (slow); frames are drawn on demand by SaveFrame either way.
    bool render = false;
    bool quietLog = true;
    /// The desktop services (house ads, the analytics file, drawn toasts) instead of the recorders.
    bool realServices = false;
    /// What a player sees on the very first launch. Off: on a fresh data folder the game's
    /// first-launch hooks answer its one-time questions (consent), so screens are not covered.
    bool firstLaunch = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// False when the app could not start (the log says why).
    bool ok() const { return ok_; }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    /// Steps until cond holds (checked after each frame); false when maxFrames passed first.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames = 600);
    bool LoadScene(const std::string& nameOrIndex);
    /// Shuts the app down and starts it again on the same data folder, as a player restarting.
    bool Restart();

    // Pointers in screen pixels, origin bottom-left. The mouse is id -1.
    void Press(Vector2 screen, int id = -1);
    void Move(Vector2 screen, int id = -1);
    void Release(int id = -1);
    /// Press, one frame, release, one frame.
    void Tap(Vector2 screen);
    /// Press at from, move in `frames` even steps (one frame each) to `to`, then release.
    void Drag(Vector2 from, Vector2 to, int frames = 10, bool release = true);
    void PressBack();

    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen) const;
    void DragWorld(Vector3 from, Vector3 to, int frames = 10, bool release = true);
    /// Taps the centre of a UI element's rectangle, or of a world object's position. False when
    /// the object is missing or inactive.
    bool TapObject(std::string_view path);
    /// Screen centre of a UI element or world object.
    std::optional<Vector2> ScreenPointOf(std::string_view path) const;

    GameObject* Find(std::string_view path) const;
    std::vector<std::string> Logs() const;
    bool LogContains(std::string_view fragment) const;
    void ClearLogs();
    bool SaveFrame(const std::filesystem::path& file);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    int width() const { return options_.width; }
    int height() const { return options_.height; }

    /// Registered by the game: forget process-wide state (statics), as a new process would.
    static void AddProcessResetHook(std::function<void()> fn);
    /// Registered by the game: answers the first-launch questions on a fresh data folder (stored
    /// settings are open, no frame has run).
    static void AddFirstLaunchAnsweredHook(std::function<void()> fn);
    /// Registered by the UI module: the screen rectangle of a UI element (nullopt if not UI).
    static inline std::function<std::optional<Rect>(GameObject&)> screenRectOf_;

private:
    bool Start();
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    bool ok_ = false;
    Vector2 pointer_;
};

} // namespace engine::testing
