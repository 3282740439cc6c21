// Shared set-up for the render tests: sprites from the fixtures folder, fonts from the shipped
// assets, pixel reads from RGBA32 frames and a log capture.
#pragma once
#include "engine/data/Assets.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/Texture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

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
