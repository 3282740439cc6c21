// Shared set-up for the render tests: sprites from the fixtures folder, fonts from the shipped
// assets, pixel reads from RGBA32 frames and a log capture.
#pragma once
#include "engine/data/Assets.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Texture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>

namespace rendertest {

inline std::filesystem::path FixturesDir() { return std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/render/fixtures"; }

inline void UseTestAssets() {
    engine::Assets::SetRoot(std::filesystem::path(CARROM_SOURCE_DIR) / "assets");
    engine::SpriteCache::SetRoot(FixturesDir());
    engine::Fonts::Clear();
}

using Rgba = std::array<int, 4>;

inline Rgba Pixel(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool Near(Rgba a, Rgba b, int tolerance = 8) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

/// Compares the `area` of `a` with `b` shifted by (shiftX, shiftY), letting edges land a pixel
/// apart: `differ` counts pixels of `a` with no near colour within a pixel in `b`, `ink` the
/// pixels of `a` that are not black.
struct LooseMatch {
    int ink = 0, differ = 0;
};
inline LooseMatch CompareLoosely(const SDL_Surface* a, const SDL_Surface* b, SDL_Rect area, int shiftX = 0,
                                 int shiftY = 0, int tolerance = 60) {
    LooseMatch m;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            Rgba p = Pixel(a, x, y);
            bool match = false;
            for (int dy = -1; dy <= 1 && !match; ++dy)
                for (int dx = -1; dx <= 1 && !match; ++dx)
                    match = Near(p, Pixel(b, x + shiftX + dx, y + shiftY + dy), tolerance);
            m.ink += p[0] + p[1] + p[2] > 0;
            m.differ += !match;
        }
    return m;
}

/// A headless 540 x 960 renderer over the fixture sprites; Begin starts a frame on the test
/// background, Frame finishes it and reads it back.
inline constexpr Rgba kBackground{20, 30, 60, 255};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTestAssets();
        ASSERT_TRUE(renderer.Init(540, 960, true, "test"));
    }
    void Begin() { renderer.BeginFrame(engine::Color::FromBytes(kBackground[0], kBackground[1], kBackground[2])); }
    engine::SurfacePtr Frame() {
        renderer.Present();
        return renderer.ReadFrame();
    }
    engine::Renderer renderer;
};

/// Routes the default logger into a string for the lifetime of the object.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(out_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string Text() const { return out_.str(); }
    int Count(const std::string& needle) const {
        std::string t = out_.str();
        int n = 0;
        for (size_t at = t.find(needle); at != std::string::npos; at = t.find(needle, at + needle.size())) ++n;
        return n;
    }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

} // namespace rendertest
