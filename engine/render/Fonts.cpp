/*
 * Hands out shared fonts from one process-wide table keyed by name, pixel size and bold flag. A
 * request that misses the table picks a face file, opens it and stores the result, null included,
 * so a failed one is not tried again until Clear. Several keys can hold the same font, so
 * SaveCaches goes by font and not by key.
 */
#include "engine/render/Fonts.h"

#include "engine/data/Assets.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace engine {

namespace {

struct State {
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<Font>> fonts;
    std::set<std::string> missing;  // reported once each
};

State& St() {
    static State s;
    return s;
}

std::optional<std::filesystem::path> FontFile(const std::string& name) {
    if (St().missing.count(name)) return std::nullopt;
    auto file = Assets::Resolve("Fonts/" + name, {".ttf"});
    if (!file) {
        St().missing.insert(name);
        spdlog::error("Fonts: missing font \"Fonts/{}.ttf\" under {}", name, Assets::Root().string());
    }
    return file;
}

} // namespace

std::shared_ptr<Font> Fonts::Get(std::string_view nameView, int pixelSize, bool bold) {
    std::string name(nameView.empty() ? kDefault : nameView);
    auto key = std::make_tuple(name, pixelSize, bold);
    auto& fonts = St().fonts;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    std::shared_ptr<Font> font;
    bool synthetic = bold;
    std::optional<std::filesystem::path> file;
    // "Game-Regular" loses its 8-character ending and becomes "Game-Bold". Resolve is called
    // directly here, so an absent sibling is not reported as missing.
    if (bold && name.ends_with("-Regular")) {
        std::string sibling = name.substr(0, name.size() - 8) + "-Bold";
        if (auto f = Assets::Resolve("Fonts/" + sibling, {".ttf"})) {
            file = f;
            synthetic = false;
        }
    }
    if (bold && name.ends_with("-Bold")) synthetic = false;
    if (!file) file = FontFile(name);
    // Recurses once at most, since the inner call's name is kDefault; the result is also stored
    // under the requested key.
    if (!file && name != kDefault) return fonts[key] = Get(kDefault, pixelSize, bold);
    if (file) font = Font::Open(*file, pixelSize, synthetic);
    fonts[key] = font;
    return font;
}

void Fonts::SaveCaches() {
    std::set<Font*> saved;
    for (auto& [key, font] : St().fonts)
        if (font && saved.insert(font.get()).second) font->SaveCache();
}

void Fonts::Clear() { St() = State{}; }

} // namespace engine
