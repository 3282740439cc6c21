// The application: start-up (logging, configuration, stored settings, assets, scenes, window or
// headless surface, audio) and the frame loop in its fixed order.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Renderer;

struct AppOptions {
    int width = 540;
    int height = 960;
    bool headless = false;
    /// Stop after this many frames (-1: run until closed).
    int frames = -1;
    /// Scene to start in (name or build index); empty = build index 0.
    std::string scene;
    std::filesystem::path dataDir;   // empty = $XDG_DATA_HOME/carrom
    std::filesystem::path assetsDir; // empty = found beside the binary or in the source tree
    std::filesystem::path screenshot; // saved after the last frame
    std::vector<std::string> sets;    // configuration overrides key=value
    int level = 0;                    // trick-shot level to start on (development)
    bool quietLog = false;
    /// Draw frames (a headless test run may skip drawing until a frame is saved).
    bool render = true;
    /// Audio device; off in tests (the play log still records).
    bool audio = true;
    /// The desktop ads, analytics, toast and review services; off keeps what is installed.
    bool desktopServices = true;
    /// Rasterised pictures are read from the baked set beside the binary and from, and kept in,
    /// "rasters" in the data folder. Off rasterises every picture (tests).
    bool rasterCache = true;
    /// Non-empty: rasters made in this run are written to this folder (the build's baked set),
    /// and no stored raster is read.
    std::filesystem::path bakeRasters;
};

class App {
public:
    static bool Init(const AppOptions& options);
    /// One frame of `dt` seconds, in the engine's frame order.
    static void Frame(double dt);
    /// Runs frames until the window closes or the frame count is reached. Returns the exit code.
    static int Run();
    static void Shutdown();
    static void RequestQuit() { quit_ = true; }

    static const AppOptions& options() { return options_; }
    static Renderer* renderer();
    /// Draws the current state into the frame buffer and saves it as PNG.
    static bool SaveFrame(const std::filesystem::path& file);
    /// The game may take over the start (e.g. open a level directly); returns true when it
    /// loaded a scene itself.
    static void SetStartHook(std::function<bool(const AppOptions&)> hook) { startHook_ = std::move(hook); }
    static std::filesystem::path DefaultDataDir();
    static std::filesystem::path FindAssetsDir();

private:
    static inline AppOptions options_;
    static inline std::function<bool(const AppOptions&)> startHook_;
    static inline bool quit_ = false;
    static inline bool initialised_ = false;
    static inline double accumulator_ = 0;
    static inline bool firstFrameMarked_ = false;
    static inline int framesRun_ = 0;
    static constexpr int kGlyphSaveFrame = 120;
    static inline bool saveFailureShown_ = false;
};

} // namespace engine
