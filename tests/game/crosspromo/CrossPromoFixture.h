// A real level server on loopback serving a cross-promotion folder, and a headless game pointed
// at it. Cases change the served files between runs of the game.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LevelServer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"

namespace crosspromo_test {

namespace fs = std::filesystem;

// SDL_FillRect takes a raw pixel in the surface's own format, so argb can be passed as it is only
// because the surface is ARGB8888. The encoded bytes are copied out of SDL's reach, so the surface
// can be freed before the return.
inline std::string PngOf(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    auto bytes = engine::Texture::EncodePNG(s);
    SDL_FreeSurface(s);
    return std::string(bytes.begin(), bytes.end());
}

// A file that cannot be opened reads as an empty string, not as a failure.
inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces an existing file. The temporary stream closes at the end of its statement, so the bytes
// are written out before the caller goes on to start the game.
inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct App {
    std::string image;  // picture URL
    std::string click;  // store link
};

class CrossPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. A parameterized test's name holds
        // a slash, as in HomeScreenWithTheRowFilled/0, which becomes a nested folder.
        base_ = fs::temp_directory_path() /
                ("crosspromo-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "static" / "crosspromo");
        fs::create_directories(base_ / "data");
        StartServer();
    }
    void TearDown() override {
        // The game goes first, then the server it talks to, then the files both use. The server
        // must be gone before the members are destroyed: its log callback locks mutex_ and fills
        // requests_, which are declared after server_ and so die before it.
        harness_.reset();
        server_.reset();
        fs::remove_all(base_);
    }

    void StartServer() {
        levelserver::Options o;
        o.port = port_;  // the same port again after a stop, so the game's setting stays right
        o.root = base_ / "levels";
        o.staticDir = base_ / "static";
        // The lock lets the server log from another thread while the test reads. The line is a
        // view, so it is copied into a string that outlives the call.
        o.log = [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            requests_.emplace_back(line);
        };
        server_ = std::make_unique<levelserver::LevelServer>(o);
        ASSERT_TRUE(server_->Start());
        // The first start asks for port 0; the port the server then reports is kept for Url() and
        // for later starts.
        port_ = server_->Port();
    }
    void StopServer() { server_.reset(); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    fs::path Served(const std::string& path) const { return base_ / "static" / "crosspromo" / path; }
    void Serve(const std::string& path, const std::string& bytes) { WriteFile(Served(path), bytes); }

    // The version file, the list and a picture per app (each app's picture under images/).
    void ServeList(const std::string& version, const std::vector<App>& apps) {
        // Writes only the version and the list. The pictures have to be served separately, as
        // ThreeApps does.
        Serve("versionInfo/Brackwin_Android.txt", version);
        std::string xml = "<LOAD><Icon>";
        // Links go into the attributes unescaped, so they must not hold quotes or bare ampersands.
        for (const auto& a : apps) xml += "<Bottom Imagelink=\"" + a.image + "\" ImageClicklink=\"" + a.click + "\"/>";
        xml += "</Icon></LOAD>";
        Serve("xmlForThumbs/Brackwin_Android.xml", xml);
    }
    std::vector<App> ThreeApps(uint32_t tint = 0) {
        std::vector<App> apps;
        const char* names[] = {"trickshot.png", "classic.png", "editor.png"};
        for (int i = 0; i < 3; ++i) {
            // With no tint the reds are 0x40, 0x80 and 0xc0, so the three picture files differ
            // from each other.
            Serve(std::string("images/") + names[i], PngOf(64, 64, 0xff000000u | (0x400000u * (i + 1)) | tint));
            apps.push_back({Url(std::string("/crosspromo/images/") + names[i]),
                            "https://example.com/app?id=" + std::to_string(i)});
        }
        return apps;
    }

    /// Starts (or restarts) the game on the same data folder.
    void RunGame(std::vector<std::string> extraSets = {}) {
        harness_.reset();
        engine::testing::HarnessOptions o;
        o.dataDir = base_ / "data";
        o.width = width_;
        o.height = height_;
        o.sets = {"crossPromo.server=" + Url("/crosspromo"), "network.reachability=local"};
        for (auto& s : extraSets) o.sets.push_back(std::move(s));
        // Cleared after the old game has stopped and before the new one starts, so the counts
        // cover exactly this run, its first request included.
        ClearRequests();
        harness_ = std::make_unique<engine::testing::Harness>(o);
        ASSERT_TRUE(harness_->ok());
    }

    // Needs a running game. A missing row gives an empty list, the same as a row without buttons.
    // The pointers belong to the game, so fetch them again after stepping or restarting it.
    std::vector<engine::GameObject*> RowButtons(bool activeOnly = true) const {
        std::vector<engine::GameObject*> out;
        engine::GameObject* row = harness_->Find("/MoreAppsCanvas/MoreApp");
        if (!row) return out;
        for (int i = 0; i < row->transform().childCount(); ++i) {
            engine::GameObject& g = row->transform().GetChild(i)->gameObject();
            if (g.name() == "MoreApps" && !g.destroyed() && (!activeOnly || g.activeSelf())) out.push_back(&g);
        }
        return out;
    }

    /// Steps the game until the row holds `count` visible buttons (false after ~5 s of real time).
    bool WaitForRow(size_t count) {
        // Returns as soon as the count matches exactly, which can be before the version is stored;
        // tests that look at stored state call Settle afterwards.
        return harness_->StepUntil([&] { return RowButtons().size() == count; }, 3000);
    }
    /// Steps until the plugin has finished this run's load.
    void Settle(int frames = 240) {
        // The pause gives the server and the transfers real time between frames. This is a fixed
        // wait with no condition, so it also suits cases where nothing should appear.
        for (int i = 0; i < frames; ++i) {
            harness_->Step();
            SDL_Delay(1);
        }
    }

    // Hands out a copy, so callers can loop over it without the lock. RequestsFor goes through
    // here and must not lock as well, since std::mutex is not recursive.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int RequestsFor(const std::string& fragment) {
        int n = 0;
        for (const auto& r : Requests()) n += r.find(fragment) != std::string::npos;
        return n;
    }
    void ClearRequests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }
    fs::path Cache(const std::string& rel = "") const { return base_ / "data" / "DynamicMoreApps" / rel; }

    fs::path base_;
    int port_ = 0;
    // Read by RunGame, so a test sets them before it starts the game.
    int width_ = 1080, height_ = 1920;
    std::unique_ptr<levelserver::LevelServer> server_;
    std::unique_ptr<engine::testing::Harness> harness_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace crosspromo_test
