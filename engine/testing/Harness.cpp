/*
 * Runs the real app headless under a test's control: it starts the app on a data folder, advances
 * it in fixed frames and feeds it pointer and key input. The constructor and Restart both go
 * through Start, which resets state and picks services before App::Init. Input calls only hand
 * events to Input, and the game gets to act on them when Step runs a frame, so the pointer
 * gestures put a Step after each event. Object paths become screen points through the UI hook or
 * the main camera, and those points can then be tapped.
 */
#include "engine/testing/Harness.h"

#include <random>

#include <spdlog/spdlog.h>

#include "engine/app/App.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/render/Camera.h"

namespace engine::testing {

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A function-local static is built on first use, so static initialisers in other source files can
// register hooks in any order.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

std::vector<std::function<void()>>& FirstLaunchHooks() {
    static std::vector<std::function<void()>> h;
    return h;
}

std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("carrom-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a name that already exists, and with ec it reports
        // errors without throwing, so both cases go on to another random name.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    return base / "carrom-test";
}
} // namespace

void Harness::AddProcessResetHook(std::function<void()> fn) { ResetHooks().push_back(std::move(fn)); }
void Harness::AddFirstLaunchAnsweredHook(std::function<void()> fn) { FirstLaunchHooks().push_back(std::move(fn)); }

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    ok_ = Start();
}

bool Harness::Start() {
    // These run on each start, Restart included, and before App::Init, so the app comes up on
    // state that is already reset.
    for (auto& h : ResetHooks()) h();
    Application::SetRecordOnly(true);
    Application::ClearOpenedUrls();
    AppOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.headless = true;
    o.dataDir = dataDir_;
    o.assetsDir = options_.assetsDir;
    o.scene = options_.scene;
    o.sets = options_.sets;
    o.render = options_.render;
    o.audio = false;
    o.quietLog = options_.quietLog;
    o.desktopServices = options_.realServices;
    o.rasterCache = false; // every test rasterises what it draws
    if (!options_.realServices) Services::InstallRecorders();
    if (!App::Init(o)) return false;
    std::error_code ec;
    // The hooks wait until App::Init has succeeded and run only while there is no settings file,
    // so a Restart that finds one skips them.
    if (!options_.firstLaunch && !std::filesystem::exists(Prefs::File(), ec))
        for (auto& h : FirstLaunchHooks()) h();
    return true;
}

Harness::~Harness() {
    // The app goes down before its folder is deleted. A folder named in the options is left in
    // place.
    App::Shutdown();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool Harness::Restart() {
    App::Shutdown();
    ok_ = Start();
    return ok_;
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) App::Frame(kFrame);
}

// Rounds up to whole frames. 0.1f is slightly above 0.1 and gives about 6.00000009 frames; taking
// off 1e-6 makes that 6 instead of 7. 0.11 s is 6.6 frames and runs 7.
void Harness::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

bool Harness::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step();
        if (cond()) return true;
    }
    return false;
}

bool Harness::LoadScene(const std::string& nameOrIndex) { return SceneManager::LoadSceneNow(nameOrIndex); }

void Harness::Press(Vector2 screen, int id) {
    pointer_ = screen;
    Input::PointerDown(id, screen);
}

void Harness::Move(Vector2 screen, int id) {
    pointer_ = screen;
    Input::PointerMove(id, screen);
}

// Takes no position: the pointer goes up at the last one given to Press or Move.
void Harness::Release(int id) { Input::PointerUp(id, pointer_); }

void Harness::Tap(Vector2 screen) {
    Press(screen);
    Step();
    Release();
    Step();
}

void Harness::Drag(Vector2 from, Vector2 to, int frames, bool release) {
    // At least one step, which also keeps the division below from being by zero. With 10 frames
    // from x 0 to x 100 the moves land on 10, 20 and so on to 100, and the whole drag with release
    // takes 12 frames.
    frames = std::max(frames, 1);
    Press(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(from + (to - from) * t);
        Step();
    }
    if (release) {
        Release();
        Step();
    }
}

void Harness::PressBack() {
    Input::KeyDown(KeyCode::Escape);
    Step();
    // The key goes up after the frame that saw it down; no frame runs here after that.
    Input::KeyUp(KeyCode::Escape);
}

Vector2 Harness::WorldToScreen(Vector3 world) const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector3 Harness::ScreenToWorld(Vector2 screen) const {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3{};
}

void Harness::DragWorld(Vector3 from, Vector3 to, int frames, bool release) {
    Drag(WorldToScreen(from), WorldToScreen(to), frames, release);
}

GameObject* Harness::Find(std::string_view path) const { return GameObject::Find(path); }

std::optional<Vector2> Harness::ScreenPointOf(std::string_view path) const {
    GameObject* g = Find(path);
    if (!g) return std::nullopt;
    // The hook is empty until the UI module sets it, and it returns nullopt for objects that are
    // not UI. Both cases fall through to the world position.
    if (screenRectOf_) {
        if (auto r = screenRectOf_(*g)) return r->center();
    }
    return WorldToScreen(g->transform().position());
}

bool Harness::TapObject(std::string_view path) {
    auto p = ScreenPointOf(path);
    if (!p) {
        spdlog::warn("harness: no active object '{}' to tap", path);
        return false;
    }
    Tap(*p);
    return true;
}

std::vector<std::string> Harness::Logs() const { return Log::Captured(); }
bool Harness::LogContains(std::string_view fragment) const { return Log::Contains(fragment); }
void Harness::ClearLogs() { Log::Clear(); }
bool Harness::SaveFrame(const std::filesystem::path& file) { return App::SaveFrame(file); }

} // namespace engine::testing
