#include "engine/app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <spdlog/spdlog.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/Config.h"
#include "engine/app/Log.h"
#include "engine/app/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/platform/LargeBlocks.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Device.h"
#include "engine/platform/Services.h"
#include "engine/render/Fonts.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/RasterCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"

namespace engine {

namespace {
// At most this many physics steps per frame, so a stall does not snowball.
constexpr int kMaxStepsPerFrame = 5;
} // namespace

std::filesystem::path App::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "carrom";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "carrom";
    return std::filesystem::current_path() / "carrom-data";
}

std::filesystem::path App::FindAssetsDir() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        fs::path b(base);
        SDL_free(base);
        candidates.push_back(b / "assets");
        candidates.push_back(b / ".." / "assets");
        candidates.push_back(b / ".." / ".." / "assets");
    }
    candidates.push_back(fs::path(CARROM_SOURCE_DIR) / "assets");
    for (auto& c : candidates) {
        std::error_code ec;
        if (fs::exists(c / "Scenes" / "build.json", ec)) return fs::weakly_canonical(c, ec);
    }
    return fs::path(CARROM_SOURCE_DIR) / "assets";
}

bool App::Init(const AppOptions& options) {
    namespace fs = std::filesystem;
#if defined(__GLIBC__)
    // glibc raises its mmap threshold to the size of each large block freed, so after the first
    // picture buffer goes, later ones come from the heap and their space stays resident when
    // they are freed. A fixed threshold keeps every large buffer in its own mapping, returned
    // to the system when freed (about 3 MB less at a phone-sized start).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Before SDL allocates: pictures and the frame come in filled-in mappings.
    platform::UseFilledLargeBlocks();
    options_ = options;
    quit_ = false;
    accumulator_ = 0;
    if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir();
    if (options_.assetsDir.empty()) options_.assetsDir = FindAssetsDir();
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    Log::Init(ec ? fs::path{} : options_.dataDir / "carrom.log", options_.quietLog);
    if (ec) spdlog::error("cannot create the data folder {}: {}", options_.dataDir.string(), ec.message());
    spdlog::info("data folder {}, assets {}", options_.dataDir.string(), options_.assetsDir.string());

    Time::Reset();
    Assets::SetRoot(options_.assetsDir);
    Files::SetDataRoot(options_.dataDir);
    Application::SetPersistentDataPath(options_.dataDir);
    Application::SetStreamingAssetsPath(options_.assetsDir);
    Config::Load(options_.assetsDir / "config.json", options_.dataDir / "config.json", options_.sets);
    // Rendered glyphs are kept beside the rasters, in the same folders.
    if (!options_.bakeRasters.empty()) {
        RasterCache::SetFolders(options_.bakeRasters);
        GlyphCache::SetFolders(options_.bakeRasters);
    } else if (options_.rasterCache) {
        std::vector<fs::path> baked;
        if (char* base = SDL_GetBasePath()) {
            baked.push_back(fs::path(base) / "rasters");
            SDL_free(base);
        }
        RasterCache::SetFolders(options_.dataDir / "rasters", baked);
        GlyphCache::SetFolders(options_.dataDir / "rasters", std::move(baked));
    } else {
        RasterCache::Reset();
        GlyphCache::Reset();
    }
    framesRun_ = 0;
    if (options_.desktopServices) platform::InstallDesktopServices();
    std::string reach = Config::GetString("network.reachability", "auto");
    if (reach == "none") Device::SetReachabilityOverride(Reachability::NotReachable);
    else if (reach == "carrier") Device::SetReachabilityOverride(Reachability::ReachableViaCarrierDataNetwork);
    else if (reach == "local") Device::SetReachabilityOverride(Reachability::ReachableViaLocalAreaNetwork);
    else Device::SetReachabilityOverride(std::nullopt);
    Device::SetScreenSize(options_.width, options_.height);

    if (!Prefs::Open(options_.dataDir / "prefs.json")) spdlog::error("stored settings unavailable; progress will not be kept");

    Uint32 sdlFlags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
    if (!options_.headless) sdlFlags |= SDL_INIT_VIDEO;
    if (SDL_Init(sdlFlags) != 0) {
        spdlog::error("SDL_Init failed: {}", SDL_GetError());
        return false;
    }
    if (!systems::InitPresentation(options_.width, options_.height, options_.headless, options_.render, options_.audio))
        return false;

    if (!SceneManager::LoadBuildTable()) return false;
    std::string start = options_.scene.empty() ? "0" : options_.scene;
    initialised_ = true;
    saveFailureShown_ = false;
    if (startHook_ && startHook_(options_)) return true;
    if (!SceneManager::LoadSceneNow(start)) {
        spdlog::error("cannot load the start scene '{}'", start);
        return false;
    }
    return true;
}

void App::Frame(double dt) {
    Time::Advance(dt);
    World::RunStarts();
    EventSystem::Process();
    // A full-screen ad covers the game: it takes the back key before anything underneath.
    if (Input::backKeyDown() && Services::Ads().OnBackKey()) Input::ConsumeBackKey();

    accumulator_ += dt * Time::timeScale();
    const double fixed = Time::fixedDeltaTime();
    int steps = 0;
    while (accumulator_ + 1e-7 >= fixed && steps < kMaxStepsPerFrame) {
        World::RunFixedUpdate();
        systems::StepPhysics(static_cast<float>(fixed));
        accumulator_ -= fixed;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) accumulator_ = 0;

    World::RunUpdate();
    World::RunRoutines();
    World::RunInvokes();
    systems::AdvanceTweens(Time::deltaTime());
    World::RunLateUpdate();

    if (options_.render) {
        systems::Render();
        World::RunOnGUI();
        systems::EndFrame();
        if (!options_.headless) systems::Present();
        // For the start-up benchmark: say when the first frame is drawn.
        static const bool mark = std::getenv("CARROM_FIRST_FRAME_MARK") != nullptr;
        if (mark && !firstFrameMarked_) {
            firstFrameMarked_ = true;
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
        }
    }

    // After the frame is drawn: the first request of a start opens the network library, and the
    // first frame should not wait for that.
    Http::Poll();
    // The audio device begins opening after the first frame is drawn; music asked for meanwhile
    // starts once it is open.
    Audio::Poll();
    World::ApplyDestroys();
    SceneManager::ApplyPendingLoad();
    Prefs::EndOfFrame();
    // The player hears of a failing disk once, until saving works again; the changes stay in
    // memory and are written by the first frame that can.
    if (Prefs::SaveFailing() && !saveFailureShown_)
        Services::Toast().Show("Your progress could not be saved. Free some space on your device.", "LENGTH_LONG");
    saveFailureShown_ = Prefs::SaveFailing();
    // The glyphs the first screens drew are kept early: a phone game is seldom shut down cleanly.
    if (++framesRun_ == kGlyphSaveFrame) Fonts::SaveCaches();
    Input::BeginFrame();
}

void App::Shutdown() {
    if (!initialised_) return;
    Fonts::SaveCaches();
    World::Reset();
    SceneManager::Reset();
    Http::Shutdown();
    Prefab::ClearCache();
    Prefs::Close();
    systems::ResetModules();
    systems::ShutdownPresentation();
    RasterCache::Reset();
    GlyphCache::Reset();
    EventSystem::Reset();
    Input::Reset();
    SDL_Quit();
    initialised_ = false;
}

int App::Run() {
    using Clock = Uint64;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Clock last = SDL_GetPerformanceCounter();
    int frame = 0;
    while (!quit_ && (options_.frames < 0 || frame < options_.frames)) {
        if (!options_.headless && !systems::PumpEvents()) break;
        double dt = 1.0 / 60.0;
        if (!options_.headless) {
            Clock now = SDL_GetPerformanceCounter();
            dt = std::clamp((now - last) / freq, 0.0, 0.1);
            last = now;
        }
        Frame(dt);
        ++frame;
        // Without vsync, keep to the target frame rate.
        if (!options_.headless && Time::targetFrameRate() > 0) {
            double spent = (SDL_GetPerformanceCounter() - last) / freq;
            double budget = 1.0 / Time::targetFrameRate();
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
        }
    }
    if (!options_.screenshot.empty() && !SaveFrame(options_.screenshot)) return 1;
    return 0;
}

Renderer* App::renderer() { return systems::GetRenderer(); }

bool App::SaveFrame(const std::filesystem::path& file) {
    systems::Render();
    World::RunOnGUI();
    return systems::SaveFrame(file);
}

} // namespace engine
