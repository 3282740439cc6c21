// Damaged and hostile answers of the cross-promotion server: nothing bad is stored, shown or
// opened, and what is fine still shows.
#include "CrossPromoFixture.h"

#include <functional>

#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crosspromo/MoreAppsThumb.h"
#include "game/crosspromo/PictureFiles.h"
#include "game/crosspromo/PluginManager.h"
#include "game/crosspromo/TavroPluginConfig.h"

using namespace crosspromo_test;
using namespace TavroPlugin::MoreApps;

namespace {

// Builds just the start of a PNG: signature and IHDR fields, 29 bytes, with no checksum and no
// pixel data. It can claim any size while staying tiny, or be padded to any length at or above 29
// while claiming a small picture.
std::string PngHeader(uint32_t w, uint32_t h, size_t padTo = 0) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal holds zero bytes, at which the plain constructor
    // would stop.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores sizes with the high byte first: 5000 is 0x1388 and goes out as 00 00 13 88.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    if (b.size() < padTo) b.resize(padTo, 'x');
    return b;
}

// Directory order is unspecified, so the names are sorted to allow comparison with a fixed list. A
// missing folder gives an empty list, which lets a case expect that nothing was stored.
std::vector<std::string> Files(const fs::path& dir) {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(CrossPromoTest, DamagedAndHostileAnswersStoreNothingBadAndShowWhatIsFine) {
    struct Case {
        const char* what;
        // Runs when the case's turn comes, not when the table is built, so each case writes into a
        // freshly emptied folder.
        std::function<void()> serve;
        size_t buttons;             // visible buttons once settled
        std::string version;        // the stored version afterwards
        std::function<void()> check = [] {};
        // Whether the list file should be in the cache afterwards. It goes with the version only
        // loosely: a missing picture leaves the list cached but the version unstored.
        bool listCached = true;
    };
    const std::string listPath = "xmlForThumbs/Brackwin_Android.xml";
    const std::vector<Case> cases = {
        {"version file missing (404 page)",
         [&] {
             ServeList("5", ThreeApps());
             // Without a version the list and pictures are still loaded, so the row fills, but no
             // version is stored.
             fs::remove(Served("versionInfo/Brackwin_Android.txt"));
         },
         3, "0.0"},
        {"version over the size bound", [&] { ServeList(std::string(100, '9'), ThreeApps()); }, 3, "0.0"},
        {"list missing (404 page)",
         [&] {
             ServeList("5", ThreeApps());
             fs::remove(Served(listPath));
         },
         0, "0.0", [] {}, false},
        {"list that does not parse", [&] { ServeList("5", ThreeApps()); Serve(listPath, "<LOAD><Icon><Bottom"); }, 0,
         "0.0", [] {}, false},
        {"list without entries", [&] { ServeList("5", ThreeApps()); Serve(listPath, "<LOAD><Icon/></LOAD>"); }, 0, "0.0",
         [] {}, false},
        {"list over the size bound",
         [&] {
             ServeList("5", ThreeApps());
             std::string xml = ReadFile(Served(listPath));
             // The 300 KiB of padding sits in a comment, so the list is still well-formed with its
             // three good entries and only its size can be the reason to refuse it.
             Serve(listPath, xml + "<!--" + std::string(300 * 1024, 'x') + "-->");
         },
         0, "0.0", [] {}, false},
        {"entry without a click link, and links of other kinds",
         [&] {
             // Only the first entry has two acceptable links. The others fail on a file: click
             // link, a file: picture and a javascript: click link, which leaves one button.
             // Skipped entries do not hold back the version, so "5" is stored.
             auto apps = ThreeApps();
             ServeList("5", {apps[0], {apps[1].image, "file:///etc/passwd?x=1"}, {"file:///etc/passwd", apps[2].click},
                             {apps[2].image, "javascript:alert(1)"}});
             std::string xml = ReadFile(Served(listPath));
             // Added by hand because ServeList writes both attributes for each app.
             xml.insert(xml.find("</Icon>"), "<Bottom Imagelink=\"" + apps[2].image + "\"/>");
             Serve(listPath, xml);
         },
         1, "5",
         [&] {
             EXPECT_TRUE(harness_->LogContains("without Imagelink or ImageClicklink"));
             EXPECT_TRUE(harness_->LogContains("is not http or https"));
             EXPECT_TRUE(harness_->LogContains("is not http, https or market"));
         }},
        {"picture missing (404 page)",
         [&] {
             ServeList("5", ThreeApps());
             // Unlike a skipped entry, a picture that fails to load keeps the version at "0.0",
             // while the other two apps still show.
             fs::remove(Served("images/trickshot.png"));
         },
         2, "0.0",
         [&] {
             // The first visible button is the second app's, with its own link.
             engine::Application::ClearOpenedUrls();
             const auto visible = RowButtons();
             ASSERT_FALSE(visible.empty());
             const auto r = visible[0]->GetComponent<engine::RectTransform>()->GetScreenRect();
             harness_->Tap({r.x + r.width / 2, r.y + r.height / 2});
             ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
             // rfind with position 0 can match only at the start, so this is a prefix test; the
             // rest of the referrer is left open.
             EXPECT_EQ(engine::Application::OpenedUrls()[0].rfind("https://example.com/app?id=1&referrer=", 0), 0u);
             EXPECT_EQ(Files(Cache("SaveImages")), (std::vector<std::string>{"classic.png", "editor.png"}));
         }},
        {"picture over the byte bound",
         [&] {
             ServeList("5", ThreeApps());
             // The header claims a harmless 16x16, so the 1,228,800 bytes are what must get it
             // refused.
             Serve("images/classic.png", PngHeader(16, 16, 1200 * 1024));
         },
         2, "0.0", [&] { EXPECT_FALSE(fs::exists(Cache("SaveImages/classic.png"))); }},
        {"picture that would decode to 5000x5000",
         [&] {
             ServeList("5", ThreeApps());
             // The reverse: 2,000 bytes on the wire, but 25 million pixels, about 100 MB at four
             // bytes each. The log check shows that the claimed size was read, not merely that
             // decoding failed.
             Serve("images/classic.png", PngHeader(5000, 5000, 2000));
         },
         2, "0.0",
         [&] {
             EXPECT_FALSE(fs::exists(Cache("SaveImages/classic.png")));
             EXPECT_TRUE(harness_->LogContains("5000x5000"));
         }},
        {"two apps whose pictures share a file name, and a name with a query",
         [&] {
             // Three different colours, so the stored files can be told apart by content whatever
             // names they get.
             Serve("a/icon.png", PngOf(8, 8, 0xffff0000u));
             Serve("b/icon.png", PngOf(8, 8, 0xff0000ffu));
             Serve("images/q.png", PngOf(8, 8, 0xff00ff00u));
             ServeList("5", {{Url("/crosspromo/a/icon.png"), "https://example.com/a?x=1"},
                             {Url("/crosspromo/b/icon.png"), "https://example.com/b?x=1"},
                             {Url("/crosspromo/images/q.png?v=2"), "market://details?id=q"}});
         },
         3, "5",
         [&] {
             const auto names = Files(Cache("SaveImages"));
             ASSERT_EQ(names.size(), 3u);
             // Neither of the clashing pictures keeps icon.png, and the address with a query gets
             // a made-up name too.
             for (const auto& n : names) EXPECT_EQ(n.rfind("img_", 0), 0u) << n;
             EXPECT_NE(ReadFile(Cache("SaveImages/" + names[0])), ReadFile(Cache("SaveImages/" + names[1])));
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The game is stopped before its data folder is deleted, so each case starts as a first
        // run.
        harness_.reset();
        fs::remove_all(base_ / "data");
        // Only the crosspromo folder inside static is removed; serve() creates it again through
        // WriteFile.
        fs::remove_all(base_ / "static" / "crosspromo");  // the folder itself stays: the server holds it open
        fs::create_directories(base_ / "data");
        c.serve();
        RunGame();
        // A fixed wait, because WaitForRow(0) would succeed at once, before any answer had
        // arrived.
        Settle(150);
        EXPECT_EQ(RowButtons().size(), c.buttons);
        EXPECT_EQ(engine::Prefs::GetString("version", "0.0"), c.version);
        EXPECT_EQ(fs::exists(Cache("XmlForThumbs/moreApps.xml")), c.listCached);
        c.check();
    }
}

TEST_F(CrossPromoTest, ADamagedCachedListIsDroppedAndFetchedAgain) {
    ServeList("4", ThreeApps());
    RunGame();
    ASSERT_TRUE(WaitForRow(3));
    // Lets the run finish storing its version, so the later runs find it unchanged and have reason
    // to use the cached list.
    Settle(30);
    // The first text does not parse; the second parses but has no entries. Both must count as
    // damaged.
    for (const std::string damaged : {"<LOAD><Icon>", "<LOAD/>"}) {
        harness_.reset();
        WriteFile(Cache("XmlForThumbs/moreApps.xml"), damaged);
        RunGame();
        ASSERT_TRUE(WaitForRow(3)) << damaged;
        // The version is still "4", so this one request comes from the damaged cache and not from
        // a new version.
        EXPECT_EQ(RequestsFor("/crosspromo/xmlForThumbs/"), 1);
        EXPECT_EQ(ReadFile(Cache("XmlForThumbs/moreApps.xml")), ReadFile(Served("xmlForThumbs/Brackwin_Android.xml")));
    }
}

TEST(CrossPromoNames, CacheFileNames) {
    // One character over the longest name that is kept; the row with 128 characters checks the
    // other side of that limit.
    const std::string longName(129, 'a');
    struct Row {
        std::string url;
        bool keepsOwnName;
    };
    const std::vector<Row> rows = {
        {"http://h/p/icon.png", true},
        {"icon-without-slash.png", true},
        {"http://h/p/" + std::string(128, 'b'), true},
        {"http://h/p/", false},
        {"http://h/p/.", false},
        {"http://h/p/..", false},
        {"http://h/p/a\\b.png", false},
        {"http://h/p/a\x01.png", false},
        {"http://h/p/a.png?v=1", false},
        {"http://h/p/" + longName, false},
    };
    std::vector<std::string> urls;
    for (const auto& r : rows) urls.push_back(r.url);
    const auto names = CacheFileNames(urls);
    for (size_t i = 0; i < rows.size(); ++i) {
        // No two rows share a name, so a replaced name here is due to the name itself and not to a
        // clash.
        EXPECT_EQ(names[i] == PictureFileName(rows[i].url), rows[i].keepsOwnName) << rows[i].url;
        EXPECT_TRUE(IsSafeFileName(names[i])) << names[i];
    }
    // The same name from two addresses: two different files.
    const auto shared = CacheFileNames({"http://a/x/icon.png", "http://b/y/icon.png", "http://a/x/icon.png"});
    // A clash renames each address involved, while the same address given twice maps to one file.
    EXPECT_NE(shared[0], shared[1]);
    EXPECT_EQ(shared[0], shared[2]);
    EXPECT_NE(shared[0], "icon.png");
}

TEST_F(CrossPromoTest, ChoosingUpToThreeDifferentEntriesEndsForEveryListSize) {
    ServeList("1", ThreeApps());
    RunGame();
    auto* plugin = TavroPlugin::PluginManager::Instance();
    ASSERT_NE(plugin, nullptr);
    MoreAppsThumb& thumb = plugin->moreAppsThumb();
    for (size_t n = 0; n <= 5; ++n) {
        // The entries are identical blanks, so "different" can only mean different indices. Sizes
        // 0 to 2 matter most: a search for three distinct picks would never end there.
        thumb.xmlContents_Icon.assign(n, XmlContent{});
        // Repeated because the picks can change from call to call.
        for (int round = 0; round < 20; ++round) {
            auto picks = thumb.GetIconArray();
            ASSERT_EQ(picks.size(), std::min<size_t>(3, n));
            // std::unique drops only neighbouring duplicates, so the picks must be sorted first.
            std::sort(picks.begin(), picks.end());
            EXPECT_EQ(std::unique(picks.begin(), picks.end()), picks.end());
            for (int p : picks) EXPECT_LT(p, static_cast<int>(n));
        }
    }
}

}  // namespace
