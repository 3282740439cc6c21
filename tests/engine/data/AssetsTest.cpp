/*
 * Checks how asset names become files under one root folder and how their text is loaded and
 * cached. The fixture builds a small tree in a temporary folder and points the static Assets state
 * at it, so the tests can compare real paths and contents. Names are mostly given without an
 * extension, and the order of the extension list decides between files that share a name. Failures
 * come back as an empty optional, and some tests also read the log to see what was reported.
 */
#include "engine/data/Assets.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/LogCapture.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs in parallel, and tests in one run, out of
        // each other's folders.
        base_ = fs::temp_directory_path() /
                ("assets_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder with the same name.
        fs::remove_all(base_);
        root_ = base_ / "assets";
        Write("JSONText/carrom_json.json", R"({"Level1":[]})");
        Write("JSONText/carrom_json.txt", "plain");
        Write("Notes/readme.txt", "notes");
        Write("CrossPromo/list.xml", "<LOAD/>");
        Write("Sprites/board.png", "png");
        Write("Sprites/dir.json/inner.txt", "a folder named like a file");
        // Lies beside the root, so "../outside" plus ".json" names a file that exists: getting
        // nothing back must then come from the refusal and not from a missing file.
        std::ofstream(base_ / "outside.json") << "secret";
        Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The root is static and outlives the fixture, so it is reset before its folder goes away.
        Assets::SetRoot({});
        fs::remove_all(base_);
    }
    // Creates parent folders as needed and replaces a file that is already there, which the cache
    // test uses to change an asset on disk. Binary mode keeps the bytes as given.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    fs::path base_, root_;
};

// A whole file, an empty one and a large one come back byte for byte; a missing file and a folder
// give nothing.
TEST_F(AssetsTest, ReadWholeFileGivesTheBytesOrNothing) {
    std::string big(300000, '\0');
    // 7 shares no factor with 256, so the pattern runs through all 256 byte values before it
    // repeats, NUL and line ends among them.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    Write("Data/big.bin", big);
    Write("Data/empty.txt", "");
    EXPECT_EQ(ReadWholeFile(root_ / "Data/big.bin"), big);
    auto bytes = ReadWholeFileBytes(root_ / "Data/big.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), big);
    EXPECT_EQ(ReadWholeFile(root_ / "Data/empty.txt"), std::string());
    EXPECT_EQ(ReadWholeFile(root_ / "Data/missing.txt"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(root_ / "Data"), std::nullopt);
}

TEST_F(AssetsTest, ResolveTriesExtensionsInOrder) {
    EXPECT_EQ(Assets::Resolve("JSONText/carrom_json", {".json", ".txt"}), root_ / "JSONText/carrom_json.json");
    // The same name now gives the .txt file because "txt" comes first; extensions work with or
    // without their dot.
    EXPECT_EQ(Assets::Resolve("JSONText/carrom_json", {"txt", "json"}), root_ / "JSONText/carrom_json.txt");
    // A name that already has its extension is taken as it is, although ".json" stands first in
    // the list.
    EXPECT_EQ(Assets::Resolve("JSONText/carrom_json.txt", {".json", ".txt"}), root_ / "JSONText/carrom_json.txt");
    EXPECT_EQ(Assets::Resolve("Sprites/board", {".svg", ".png"}), root_ / "Sprites/board.png");
    EXPECT_EQ(Assets::Resolve("Sprites/board", {".svg"}), std::nullopt);
    EXPECT_EQ(Assets::Resolve("Sprites/dir", {".json"}), std::nullopt) << "folders are not assets";
}

TEST_F(AssetsTest, RefusesPathsLeavingTheRoot) {
    test::LogCapture log;
    // Covers climbing at the start and in the middle, an absolute path, and backslashes used as
    // separators.
    for (const char* bad : {"../outside", "JSONText/../../outside", "..", "/etc/passwd", "a\\..\\b", ""}) {
        EXPECT_EQ(Assets::Resolve(bad, {".json"}), std::nullopt) << bad;
        EXPECT_EQ(Assets::LoadText(bad), std::nullopt) << bad;
    }
    EXPECT_TRUE(log.Contains("refusing asset path \"../outside\"")) << log.Text();
    // Names that merely contain dots are fine.
    Write("Odd/..x.json", "{}");
    // Only a whole ".." component climbs; "..x" is an ordinary name.
    EXPECT_EQ(Assets::LoadText("Odd/..x"), "{}");
}

TEST_F(AssetsTest, LoadTextReadsJsonTxtXmlAndReportsMissing) {
    EXPECT_EQ(Assets::LoadText("JSONText/carrom_json"), R"({"Level1":[]})");
    EXPECT_EQ(Assets::LoadText("Notes/readme"), "notes");
    EXPECT_EQ(Assets::LoadText("CrossPromo/list"), "<LOAD/>");

    // Starts after the loads that succeed, so the captured text belongs to the failing one.
    test::LogCapture log;
    EXPECT_EQ(Assets::LoadText("Prefabs/NoSuchThing"), std::nullopt);
    EXPECT_TRUE(log.Contains("error")) << log.Text();
    EXPECT_TRUE(log.Contains("Prefabs/NoSuchThing")) << log.Text();
}

TEST_F(AssetsTest, CacheIsDroppedWhenTheRootChanges) {
    ASSERT_EQ(Assets::LoadText("Notes/readme"), "notes");
    Write("Notes/readme.txt", "changed");
    // The file on disk has changed, yet the first text comes back, which shows that the load was
    // served from the cache.
    EXPECT_EQ(Assets::LoadText("Notes/readme"), "notes");
    // Setting the same root again is enough to drop the cache.
    Assets::SetRoot(root_);
    EXPECT_EQ(Assets::LoadText("Notes/readme"), "changed");

    fs::create_directories(base_ / "other/Notes");
    std::ofstream(base_ / "other/Notes/readme.txt") << "other root";
    Assets::SetRoot(base_ / "other");
    EXPECT_EQ(Assets::Root(), base_ / "other");
    EXPECT_EQ(Assets::LoadText("Notes/readme"), "other root");
}

} // namespace
} // namespace engine
