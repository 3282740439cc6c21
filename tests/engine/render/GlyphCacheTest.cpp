// Glyphs kept on disk between starts: a later start draws the same text without loading the
// face, learns what the file lacks, reads a baked folder after the data folder, and renders again
// from the face when the file is damaged.
#include "engine/render/Fonts.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "RenderTestSupport.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class GlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        rendertest::UseTestAssets();
        dir_ = fs::temp_directory_path() / ("carrom-glyphs-" + std::to_string(std::random_device{}()));
        GlyphCache::SetFolders(dir_ / "data");
    }
    void TearDown() override {
        GlyphCache::Reset();
        Fonts::Clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A start of the game: new fonts, the text drawn (a bold run, a space, a pair that kerns).
    static std::vector<uint8_t> Draw(const std::string& text) {
        Fonts::Clear();
        TextStyle style;
        style.size = 30;
        TextLayout t(text, style, {600, 100});
        Renderer r;
        EXPECT_TRUE(r.Init(620, 60, true, "glyphs"));
        r.BeginFrame(Color::Black());
        r.DrawText(t, {5, 5});
        r.Present();
        auto frame = r.ReadFrame();
        std::vector<uint8_t> px;
        for (int y = 0; y < frame->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
            px.insert(px.end(), row, row + frame->w * 4);
        }
        return px;
    }
    static bool FaceLoaded(bool bold = false) { return Fonts::Get("Game-Regular", 30, bold)->FaceLoaded(); }
    static std::vector<fs::path> Files(const fs::path& dir) {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

const std::string kText = "AVA To <b>bold</b> 42!";

TEST_F(GlyphCacheTest, ALaterStartDrawsTheSameTextWithoutLoadingTheFace) {
    GlyphCache::Reset();
    const auto reference = Draw(kText);  // no cache at all
    GlyphCache::SetFolders(dir_ / "data");
    EXPECT_EQ(Draw(kText), reference);
    EXPECT_TRUE(FaceLoaded());
    Fonts::SaveCaches();
    EXPECT_EQ(Files(dir_ / "data").size(), 2u) << "the regular and the bold face";

    EXPECT_EQ(Draw(kText), reference);
    EXPECT_FALSE(FaceLoaded()) << "metrics, kerning and glyphs all came from the file";
    EXPECT_FALSE(FaceLoaded(true));

    // Something new loads the face; once saved, the next start has it too.
    Draw(kText + " xyz");
    EXPECT_TRUE(FaceLoaded());
    Fonts::SaveCaches();
    const auto more = Draw(kText + " xyz");
    EXPECT_FALSE(FaceLoaded());
    GlyphCache::Reset();
    EXPECT_EQ(Draw(kText + " xyz"), more);
}

TEST_F(GlyphCacheTest, BakedFolderIsReadAfterTheDataFolderAndDamagedFilesAreMadeAgain) {
    const auto reference = Draw(kText);
    GlyphCache::SetFolders(dir_ / "baked");
    Draw(kText);
    Fonts::SaveCaches();
    GlyphCache::SetFolders(dir_ / "data", {dir_ / "baked"});
    EXPECT_EQ(Draw(kText), reference);
    EXPECT_FALSE(FaceLoaded());
    Fonts::SaveCaches();
    EXPECT_TRUE(Files(dir_ / "data").empty()) << "nothing written that the baked set has";

    // Damaged copies in the data folder, cut short or with a count past the end: reported, the
    // text drawn from the face, and good files written in their place.
    fs::create_directories(dir_ / "data");
    for (int damage = 0; damage < 2; ++damage) {
        for (const auto& f : Files(dir_ / "baked"))
            fs::copy_file(f, dir_ / "data" / f.filename(), fs::copy_options::overwrite_existing);
        for (const auto& f : Files(dir_ / "data")) {
            if (damage == 0) {
                fs::resize_file(f, fs::file_size(f) - 3);
            } else {
                std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                io.seekp(16);
                const uint32_t huge = 0x7fffffff;
                io.write(reinterpret_cast<const char*>(&huge), 4);
            }
        }
        rendertest::LogCapture log;
        EXPECT_EQ(Draw(kText), reference) << "damage " << damage;
        EXPECT_EQ(log.Count("damaged"), 2);
        EXPECT_TRUE(FaceLoaded());
        Fonts::SaveCaches();
        EXPECT_EQ(Draw(kText), reference);
        EXPECT_FALSE(FaceLoaded()) << "the rewritten files are whole";
        EXPECT_EQ(log.Count("damaged"), 2);
    }
}

} // namespace

// The key names the baked files, so it must not drift: FNV-1a over the font library's version,
// then the face eight bytes a step and its last odd bytes one at a time, whatever the file's
// size against the buffer it is read through. An empty or missing face has no key.
TEST_F(GlyphCacheTest, KeyIsTheHashOfTheWholeFaceAtAnySize) {
    auto reference = [](const std::vector<uint8_t>& bytes) {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
        mix(SDL_TTF_MAJOR_VERSION), mix(SDL_TTF_MINOR_VERSION), mix(SDL_TTF_PATCHLEVEL);
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; i < bytes.size(); ++i) mix(bytes[i]);
        return h;
    };
    fs::create_directories(dir_);
    std::mt19937 random(7);
    for (size_t size : {size_t(1), size_t(7), size_t(8), size_t(65536), size_t(65536 + 8 + 3), size_t(2 * 65536 - 1),
                        size_t(200001)}) {
        std::vector<uint8_t> bytes(size);
        for (auto& b : bytes) b = uint8_t(random());
        const fs::path file = dir_ / ("face-" + std::to_string(size) + ".ttf");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        auto key = GlyphCache::KeyOf(file);
        ASSERT_TRUE(key) << size;
        EXPECT_EQ(*key, reference(bytes)) << size;
    }
    std::ofstream(dir_ / "empty.ttf");
    EXPECT_FALSE(GlyphCache::KeyOf(dir_ / "empty.ttf"));
    EXPECT_FALSE(GlyphCache::KeyOf(dir_ / "missing.ttf"));
    EXPECT_FALSE(GlyphCache::KeyOf(dir_));
}
