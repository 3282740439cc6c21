/*
 * Checks a static file API that takes paths relative to one data root and refuses to act outside
 * it. The root is process-wide state, so the fixture sets it to a fresh temporary folder before a
 * test and clears it afterwards. The tests go through that API and then look at the disk directly
 * with std::filesystem, which also shows side effects such as leftover temporary files. Failures
 * are expected as false or empty results, not as exceptions.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        base_ = fs::temp_directory_path() / ("filestest_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        // The root sits one level below base_, so a path that climbs out with "../" lands in
        // base_, which the test owns and removes.
        root_ = base_ / "data";
        fs::create_directories(root_);
        Files::SetDataRoot(root_);
    }
    void TearDown() override {
        // The root outlives the fixture object, so it is cleared before its folder disappears.
        Files::SetDataRoot({});
        fs::remove_all(base_);
    }
    fs::path base_, root_;
};

} // namespace

TEST_F(FilesTest, WritesAndReadsTextAndBytesCreatingParents) {
    ASSERT_TRUE(Files::WriteText("DynamicMoreApps/XmlForThumbs/moreApps.xml", "<LOAD/>"));
    EXPECT_EQ(Files::ReadText("DynamicMoreApps/XmlForThumbs/moreApps.xml"), "<LOAD/>");

    // The zero and 0xff bytes would expose a write that stops at a NUL or treats the content as
    // text.
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xff};
    ASSERT_TRUE(Files::WriteBytes("img/a.png", bytes));
    EXPECT_EQ(Files::ReadBytes("img/a.png"), bytes);

    ASSERT_TRUE(Files::WriteText("img/a.png", "")); // replaced, and empty content is a valid file
    EXPECT_EQ(Files::ReadText("img/a.png"), "");
    EXPECT_FALSE(Files::ReadText("img/missing.png"));
    EXPECT_FALSE(Files::ReadText("img")); // a folder is not a file
    EXPECT_FALSE(fs::exists(root_ / "img/a.png.tmp"));
}

TEST_F(FilesTest, RefusesPathsOutsideTheDataFolder) {
    std::ofstream(base_ / "outside.txt") << "secret";
    // "a/.." and "x/../y" would stay inside the root once normalised, yet they are refused too: a
    // ".." component is enough, wherever the path ends up.
    for (const char* bad : {"../outside.txt", "a/../../outside.txt", "a/..", "/etc/passwd", "..", "x/../y"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Files::Resolve(bad));
        EXPECT_FALSE(Files::ReadText(bad));
        EXPECT_FALSE(Files::Exists(bad));
        EXPECT_FALSE(Files::WriteText(bad, "overwritten"));
        EXPECT_FALSE(Files::DeleteFile(bad));
        EXPECT_FALSE(Files::DeleteDirectory(bad));
    }
    // Read with a plain stream, because Files itself refuses this path and could not show whether
    // the content changed.
    std::ifstream in(base_ / "outside.txt");
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "secret");
    EXPECT_TRUE(fs::exists(base_ / "outside.txt"));
    // A name that merely starts with dots is fine.
    EXPECT_TRUE(Files::WriteText("..hidden", "ok"));
    EXPECT_EQ(Files::ReadText("..hidden"), "ok");
}

TEST_F(FilesTest, NothingWorksWithoutADataRoot) {
    Files::SetDataRoot({});
    EXPECT_FALSE(Files::Resolve("a.txt"));
    EXPECT_FALSE(Files::WriteText("a.txt", "x"));
    // Joined to an empty root, "a.txt" would be relative to the working directory, so that is
    // where a stray temporary file would show up.
    EXPECT_FALSE(fs::exists(fs::current_path() / "a.txt.tmp"));
}

TEST_F(FilesTest, FoldersCreateListAndDeleteRecursively) {
    ASSERT_TRUE(Files::CreateDirectory("DynamicMoreApps/SaveImages"));
    ASSERT_TRUE(Files::CreateDirectory("DynamicMoreApps/SaveImages")); // already there is fine
    ASSERT_TRUE(Files::CreateDirectory("DynamicMoreApps/Thumbs"));
    ASSERT_TRUE(Files::WriteText("DynamicMoreApps/SaveImages/b.png", "b"));
    ASSERT_TRUE(Files::WriteText("DynamicMoreApps/SaveImages/a.png", "a"));
    ASSERT_TRUE(Files::WriteText("DynamicMoreApps/note.txt", "n"));

    // Names come back sorted by byte value with files and folders mixed: "T" sorts before "n"
    // because capitals have lower codes.
    EXPECT_EQ(Files::ListDirectory("DynamicMoreApps"),
              (std::vector<std::string>{"SaveImages", "Thumbs", "note.txt"}));
    EXPECT_EQ(Files::ListDirectory("DynamicMoreApps/SaveImages"), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Files::ListDirectory("nope").empty());

    EXPECT_FALSE(Files::DeleteDirectory("DynamicMoreApps/note.txt")); // not a folder
    EXPECT_TRUE(Files::DeleteDirectory("DynamicMoreApps/SaveImages"));
    EXPECT_FALSE(Files::Exists("DynamicMoreApps/SaveImages/a.png"));
    EXPECT_FALSE(Files::DeleteDirectory("DynamicMoreApps/SaveImages"));

    EXPECT_FALSE(Files::DeleteFile("DynamicMoreApps/Thumbs")); // not a file
    EXPECT_TRUE(Files::DeleteFile("DynamicMoreApps/note.txt"));
    EXPECT_FALSE(Files::DeleteFile("DynamicMoreApps/note.txt"));

    // These spellings name the root itself. Deleting it is refused, although listing "" is allowed
    // below.
    for (const char* root : {"", ".", "./"}) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(Files::DeleteDirectory(root));
    }
    EXPECT_TRUE(fs::is_directory(root_ / "DynamicMoreApps/Thumbs"));
    EXPECT_EQ(Files::ListDirectory(""), (std::vector<std::string>{"DynamicMoreApps"}));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldContent) {
    ASSERT_TRUE(Files::WriteText("cfg/settings.json", "old"));
    // A folder where the temporary file would go makes the write fail before the rename.
    fs::create_directories(root_ / "cfg/settings.json.tmp/blocker");
    // The blocker inside makes the folder non-empty, so a plain non-recursive remove could not
    // clear the way either.
    EXPECT_FALSE(Files::WriteText("cfg/settings.json", "new"));
    EXPECT_EQ(Files::ReadText("cfg/settings.json"), "old");
}
