// The desktop services themselves: the analytics file (one JSON line per event, appended safely,
// the key kept out of the log), the house ad network's paths (load answers, show, close button
// delay, rewarded countdown and early close, show failure, initialisation, banner, inspector)
// and the drawn toast's durations. Each runs in the real frame loop on an engine-only scene.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/app/Config.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/platform/AdsDesktop.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/AnalyticsFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/platform/ToastDesktop.h"
#include "engine/storage/Files.h"
#include "engine/testing/Harness.h"
#include "../data/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Harness;
using testing::HarnessOptions;

// Reads the file as a list of lines without their newlines. A last line that lacks a newline is
// returned as well, so a torn tail would be counted.
std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Gives each test an empty data root named after the process id, so that test processes running
// side by side do not share files, and puts the previous root back afterwards.
class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("carrom-analytics-" + std::to_string(::getpid()));
        // A run that died before TearDown may have left a folder under the same process id; its
        // old events would upset the line counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        previous = Files::DataRoot();
        Files::SetDataRoot(dir);
    }
    void TearDown() override {
        Files::SetDataRoot(previous);
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / AnalyticsFile::kFileName; }
    fs::path dir, previous;
};

TEST_F(AnalyticsFileTest, EachEventIsOneJsonLineAndTheKeyStaysOutOfTheLog) {
    test::LogCapture log;
    AnalyticsFile a;
    // The first key has the accepted form and the second does not. Neither may reach the log, not
    // even inside the message that rejects the second.
    a.Start("ZT5QW2LRB8XKD3NVPJ7M", {});
    a.Start("not-a-key-but-secret", {});
    EXPECT_EQ(log.Text().find("ZT5QW2LRB8XKD3NVPJ7M"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("not-a-key-but-secret"), std::string::npos) << log.Text();
    EXPECT_TRUE(log.Contains("not 20 upper-case letters and digits"));

    a.LogEvent("Level Completed", {{"Action", "Level3"}});
    a.LogEvent("Play Button Pressed", {});
    // A torn line left by a crash during an earlier write, then text that is not UTF-8.
    { std::ofstream(File(), std::ios::app) << R"({"time":"2024-01-01T00:00:00.000Z","na)"; }
    // The length 9 is seven letters plus the bytes FF and FE, which never occur in UTF-8. The
    // event must still come out as valid JSON; what stands in for the two bytes is left open, as
    // the last check asks only for the prefix.
    a.LogEvent("Striker Bought", {{"Action", std::string("Striker\xff\xfe", 9)}});

    auto lines = Lines(File());
    // Two whole events, the torn line and the event after it make four.
    ASSERT_EQ(lines.size(), 4u);
    auto first = Json::parse(lines[0]);
    EXPECT_EQ(first["name"], "Level Completed");
    EXPECT_EQ(first["params"], Json({{"Action", "Level3"}}));
    EXPECT_EQ(first["time"].get<std::string>().size(), 24u) << "ISO 8601 with milliseconds";
    EXPECT_EQ(Json::parse(lines[1])["params"], Json::object());
    EXPECT_FALSE(Json::accept(lines[2])) << "the torn line stays on its own";
    auto last = Json::parse(lines[3]);
    EXPECT_EQ(last["name"], "Striker Bought");
    EXPECT_EQ(last["params"]["Action"].get<std::string>().rfind("Striker", 0), 0u);
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeWrittenIsReportedOnceAndNothingBreaks) {
    // A folder at this path makes opening the file fail for any user, whereas a read-only file
    // could still be written by root.
    fs::create_directories(File()); // a folder where the file should be
    test::LogCapture log;
    AnalyticsFile a;
    a.LogEvent("Sfx", {{"Action", "on"}});
    a.LogEvent("Sfx", {{"Action", "off"}});
    std::string text = log.Text();
    size_t at = text.find("cannot append");
    ASSERT_NE(at, std::string::npos) << text;
    // The search resumes one character after the first hit, so it finds a second report if the
    // second event caused one.
    EXPECT_EQ(text.find("cannot append", at + 1), std::string::npos) << "reported once";
}

TEST_F(AnalyticsFileTest, TheFileIsCappedByRotatingToOnePreviousFile) {
    const uint64_t limit = 2000;
    AnalyticsFile a(limit);
    // Each line holds at least the 13-character name and a 24-character time, so 200 events come
    // to more than 7,400 bytes, over three times the limit. The file therefore rotates more than
    // once, and the older previous file has to make way.
    for (int i = 0; i < 200; ++i) a.LogEvent("Level Started", {{"Action", std::to_string(i)}});
    ASSERT_TRUE(fs::exists(File()));
    ASSERT_TRUE(fs::exists(dir / AnalyticsFile::kPreviousFileName));
    EXPECT_LE(fs::file_size(File()), limit);
    EXPECT_LE(fs::file_size(dir / AnalyticsFile::kPreviousFileName), limit);
    int files = 0;
    // rfind with position 0 matches only at the start of the name, and the comparison adds 0 or 1.
    // Counting by prefix also catches extra rotated files under other suffixes.
    for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename().string().rfind("analytics", 0) == 0;
    EXPECT_EQ(files, 2) << "one previous file, no more";
    // Whole lines on both sides of the cut, the newest event last in the current file.
    auto current = Lines(File()), previous = Lines(dir / AnalyticsFile::kPreviousFileName);
    ASSERT_FALSE(current.empty());
    for (const auto& l : current) EXPECT_TRUE(Json::accept(l)) << l;
    for (const auto& l : previous) EXPECT_TRUE(Json::accept(l)) << l;
    EXPECT_EQ(Json::parse(current.back())["params"]["Action"], "199");
    // The numbers must run on across the two files: if the previous one ends with 180, the current
    // one starts with 181. The event that triggers the rotation is thus written to the new file,
    // not dropped.
    EXPECT_EQ(std::stoi(Json::parse(previous.back())["params"]["Action"].get<std::string>()) + 1,
              std::stoi(Json::parse(current.front())["params"]["Action"].get<std::string>()))
        << "no event lost at the cut";
}

// Follows the log through both modes: Reset turns recording on, InstallDesktopServices turns it
// off and leaves the log empty, and the final Reset turns it on again for later tests.
TEST(ServiceCallLog, RecordsOnlyWhileATestAsksForIt) {
    Services::Reset(); // the recorders: a test reads the log
    Services::Record({"ads", "ShowBannerAd", {}});
    EXPECT_EQ(Services::Count("ads", "ShowBannerAd"), 1);
    platform::InstallDesktopServices(); // a played game
    EXPECT_FALSE(Services::Recording());
    EXPECT_TRUE(Services::Calls().empty());
    for (int i = 0; i < 100; ++i) Services::Record({"ads", "ShowBannerAd", {}});
    EXPECT_TRUE(Services::Calls().empty()) << "the real services keep no call log";
    Services::Reset();
    EXPECT_TRUE(Services::Recording());
}

// ---------------------------------------------------------------------------------------------

class HouseAdsTest : public ::testing::Test {
protected:
    // Builds a new harness with the given settings and gives Services a new HouseAdNetwork,
    // keeping a raw pointer to drive it. A test may call it again for other settings; pointers
    // taken from net before that belong to the earlier network.
    void Start(std::vector<std::string> sets = {}) {
        net = nullptr;
        h.reset();
        HarnessOptions o;
        o.scene = "Demo";
        o.sets = std::move(sets);
        h = std::make_unique<Harness>(o);
        ASSERT_TRUE(h->ok());
        auto n = std::make_unique<HouseAdNetwork>();
        net = n.get();
        Services::SetAds(std::move(n));
        h->Step();
    }
    void TearDown() override {
        net = nullptr;
        h.reset();
        Services::Reset();
    }
    // Holds what a load callback delivered. The flag is separate because an answer may carry
    // neither an ad nor an error, which would otherwise look like no answer at all.
    struct Loaded {
        std::shared_ptr<FullScreenAd> ad;
        std::optional<AdError> error;
        bool answered = false;
    };
    // Starts a load and returns at once; the record is filled in later, while frames are stepped.
    // The callback holds its own shared_ptr to the record, so it can still write there if the test
    // has already let go of it.
    std::shared_ptr<Loaded> Load(AdFormat f, const std::string& unit = "unit-1") {
        auto out = std::make_shared<Loaded>();
        auto done = [out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            out->ad = std::move(ad);
            out->error = std::move(e);
            out->answered = true;
        };
        AdRequest r;
        r.AddExtra("npa", "1");
        if (f == AdFormat::Rewarded) net->LoadRewarded(unit, r, done);
        else net->LoadInterstitial(unit, r, done);
        return out;
    }
    // Looks only at whether Find returns an object, so a part counts as absent whenever Find does
    // not give it.
    bool Active(const std::string& path) const {
        GameObject* g = GameObject::Find("/HouseAds/" + path);
        return g != nullptr;
    }
    std::unique_ptr<Harness> h;
    HouseAdNetwork* net = nullptr;
};

TEST_F(HouseAdsTest, AnInterstitialLoadsAfterTheDelayAndItsCloseButtonComesLater) {
    Start();
    auto l = Load(AdFormat::Interstitial);
    // The two waits bracket the load time: no answer at 0.4 s, an answer by 0.6 s. Other tests
    // here wait 0.6 s for the same reason.
    h->StepSeconds(0.4f);
    EXPECT_FALSE(l->answered) << "loads take ads.network.loadSeconds";
    h->StepSeconds(0.2f);
    ASSERT_TRUE(l->answered);
    ASSERT_NE(l->ad, nullptr);
    EXPECT_FALSE(l->error);
    EXPECT_TRUE(l->ad->CanShowAd());

    int opened = 0, paid = 0, closed = 0;
    l->ad->OnAdFullScreenContentOpened = [&] { ++opened; };
    l->ad->OnAdPaid = [&](const AdValue&) { ++paid; };
    l->ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    l->ad->Show();
    EXPECT_EQ(opened, 0) << "events come from the frame loop";
    h->Step();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(net->Showing(), AdFormat::Interstitial);
    EXPECT_TRUE(Active("Interstitial"));
    EXPECT_FALSE(Active("Interstitial/Close"));
    EXPECT_TRUE(Active("Interstitial/CloseTimer"));
    EXPECT_FALSE(Active("Interstitial/TestLabel"));
    EXPECT_FALSE(net->PressClose()) << "no close button yet";

    h->StepSeconds(3.f);
    EXPECT_TRUE(Active("Interstitial/Close"));
    // No Step follows the tap, so the close event must have been delivered by the time TapObject
    // returns.
    ASSERT_TRUE(h->TapObject("/HouseAds/Interstitial/Close"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(net->Showing());
    EXPECT_FALSE(Active("Interstitial"));
    EXPECT_FALSE(l->ad->CanShowAd()) << "an ad shows once";
}

TEST_F(HouseAdsTest, ARewardedAdGrantsItsRewardWhenTheCountdownEndsAndNothingWhenClosedEarly) {
    Start();
    // Both ads are loaded up front, so the second is shown on the same network right after the
    // first was closed early. That also checks that the abandoned countdown leaves nothing behind
    // for the next one.
    auto early = Load(AdFormat::Rewarded, "house-test-rewarded");
    auto full = Load(AdFormat::Rewarded);
    h->StepSeconds(0.6f);
    ASSERT_TRUE(early->ad && full->ad);

    std::vector<AdReward> rewards;
    int closed = 0;
    early->ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    early->ad->Show([&](const AdReward& r) { rewards.push_back(r); });
    h->StepSeconds(2.5f);
    // With 2.5 s gone and 2.5 s left, the countdown is 5 s long. The second ad brackets that end:
    // no reward at 4.9 s, one at 5.1 s.
    EXPECT_NEAR(net->RewardSecondsLeft(), 2.5, 0.05);
    EXPECT_TRUE(Active("Rewarded/TestLabel")) << "the network's test unit gives a test creative";
    EXPECT_TRUE(net->PressClose()) << "a rewarded ad can be closed at any time";
    h->Step();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(rewards.empty());

    full->ad->Show([&](const AdReward& r) { rewards.push_back(r); });
    // The ad is used up by the Show call itself, before any frame has run.
    EXPECT_FALSE(full->ad->CanShowAd());
    h->StepSeconds(4.9f);
    EXPECT_TRUE(rewards.empty());
    h->StepSeconds(0.2f);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 3);
    EXPECT_EQ(rewards[0].type, "stars");
    EXPECT_EQ(net->Showing(), AdFormat::Rewarded) << "the player closes it";
    EXPECT_TRUE(net->PressClose());
    // Frames after the close must not grant the reward a second time.
    h->StepSeconds(1.f);
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(HouseAdsTest, ConfigurationReachesEveryLoadAnswerShowFailureAndInitialisationFailure) {
    struct Case {
        std::vector<std::string> sets;
        AdFormat format;
        bool ad;
        std::optional<int> errorCode;
    };
    // The general load key reaches an interstitial and a rewarded ad alike, while a key naming a
    // format touches that format alone: in the third row rewarded loads fail and the interstitial
    // still arrives. "nofill" gives code 3 and "error" code 0; "empty" answers with neither ad nor
    // error.
    for (const Case& c : {Case{{"ads.network.load=nofill"}, AdFormat::Interstitial, false, 3},
                          Case{{"ads.network.rewarded.load=error"}, AdFormat::Rewarded, false, 0},
                          Case{{"ads.network.rewarded.load=error"}, AdFormat::Interstitial, true, std::nullopt},
                          Case{{"ads.network.load=empty"}, AdFormat::Rewarded, false, std::nullopt}}) {
        SCOPED_TRACE(c.sets[0] + " / " + AdFormatName(c.format));
        Start(c.sets);
        auto l = Load(c.format);
        h->StepSeconds(0.6f);
        ASSERT_TRUE(l->answered);
        EXPECT_EQ(l->ad != nullptr, c.ad);
        EXPECT_EQ(l->error.has_value(), c.errorCode.has_value());
        if (c.errorCode && l->error) {
            EXPECT_EQ(l->error->code, *c.errorCode);
        }
    }

    Start({"ads.network.interstitial.show=fail", "ads.network.initialize=fail"});
    auto l = Load(AdFormat::Interstitial);
    h->StepSeconds(0.6f);
    // The show setting does not disturb loading: the ad arrives as usual, and the failure comes
    // through its own callback on the frame after Show.
    ASSERT_TRUE(l->ad);
    std::optional<AdError> failed;
    l->ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failed = e; };
    l->ad->Show();
    h->Step();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, 4);
    EXPECT_FALSE(net->Showing());

    bool answered = false;
    // Starts out holding an empty list, so that the missing value passed on failure can be told
    // from a status that was never assigned.
    std::optional<std::vector<AdapterStatus>> status{std::vector<AdapterStatus>{}};
    net->Initialize([&](std::optional<std::vector<AdapterStatus>> s) {
        answered = true;
        status = std::move(s);
    });
    h->Step();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(status);

    Start();
    net->Initialize([&](std::optional<std::vector<AdapterStatus>> s) { status = std::move(s); });
    h->Step();
    ASSERT_TRUE(status);
    ASSERT_EQ(status->size(), 1u);
    EXPECT_EQ((*status)[0].state, "Ready");
}

TEST_F(HouseAdsTest, TheBannerShowsOnceLoadedUnlessHiddenAndTheInspectorListsEachFormat) {
    Start();
    auto banner = net->CreateBanner(net->TestUnitId(AdFormat::Banner), AdSize::Banner(), AdPosition::Bottom);
    AdRequest r;
    r.AddExtra("npa", "1");
    banner->LoadAd(r);
    EXPECT_FALSE(net->BannerVisible());
    h->Step();
    EXPECT_EQ(GameObject::Find("/HouseAds"), nullptr) << "nothing to draw yet: the overlay is not built";
    // The banner appears by itself once the load is answered; LoadAd was enough and no Show call
    // is needed.
    h->StepSeconds(0.6f);
    EXPECT_TRUE(net->BannerVisible());
    EXPECT_TRUE(Active("Banner/TestLabel"));
    banner->Hide();
    h->Step();
    EXPECT_FALSE(Active("Banner"));
    // Show brings back the banner that is already loaded: one frame is enough, with no second
    // load.
    banner->Show();
    h->Step();
    EXPECT_TRUE(Active("Banner"));

    // Starts out holding an error, so finding it empty later proves that the callback passed none.
    std::optional<AdError> inspectorError{AdError{}};
    bool closed = false;
    net->OpenAdInspector([&](std::optional<AdError> e) {
        closed = true;
        inspectorError = e;
    });
    h->Step();
    EXPECT_TRUE(net->InspectorOpen());
    const std::string text = net->InspectorText();
    // The text reflects the state after Hide and Show, and the npa extra comes from the request
    // given to LoadAd. The interstitial is idle because this network was never asked for one.
    EXPECT_NE(text.find("Banner: loaded, shown"), std::string::npos) << text;
    EXPECT_NE(text.find("unit house-test-banner, npa=1"), std::string::npos) << text;
    EXPECT_NE(text.find("Interstitial: idle"), std::string::npos) << text;
    ASSERT_TRUE(h->TapObject("/HouseAds/Inspector/Panel/Close"));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(inspectorError);

    banner->Destroy();
    h->Step();
    EXPECT_FALSE(net->BannerVisible());
    EXPECT_FALSE(Active("Banner"));

    bool failed = false;
    Start({"ads.network.banner.load=nofill"});
    auto bad = net->CreateBanner("unit-2", AdSize::Banner(), AdPosition::Bottom);
    // The handler is attached before LoadAd, so it is in place whenever the answer comes.
    bad->OnBannerAdLoadFailed = [&](const AdError&) { failed = true; };
    bad->LoadAd({});
    h->StepSeconds(0.6f);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(net->BannerVisible());
}

// ---------------------------------------------------------------------------------------------

TEST(ShippedPages, FileUrlsOpenOnlyForFilesInsideTheAssetsFolder) {
    const fs::path assets = fs::path(CARROM_SOURCE_DIR) / "assets";
    // The assets path is static state, so it is saved here and put back at the end for later
    // tests.
    const fs::path before = Application::StreamingAssetsPath();
    Application::SetStreamingAssetsPath(assets);
    Application::SetRecordOnly(true);
    Application::ClearOpenedUrls();
    const std::string page = "file://" + (assets / "Pages/privacy.html").string();
    // The first path begins with the assets folder but climbs out of it through "..", so comparing
    // prefixes alone would let it pass. The second lies inside but does not exist, and the third
    // is outside altogether.
    for (const std::string& url : {"file://" + (assets / "Pages/../../README.md").string(),
                                   "file://" + (assets / "Pages/missing.html").string(), std::string("file:///etc/hostname")})
        Application::OpenURL(url);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    Application::OpenURL(page);
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{page});
    Application::ClearOpenedUrls();
    Application::SetStreamingAssetsPath(before);
}

TEST(DesktopToast, ShortAndLongLastAsOnAPhoneFadeOutAndQueue) {
    Harness h(HarnessOptions{.scene = "Demo"});
    ASSERT_TRUE(h.ok());
    auto owned = std::make_unique<ToastDesktop>();
    // Services takes ownership, so this pointer is good only until the Reset at the end of the
    // test.
    ToastDesktop* toast = owned.get();
    Services::SetToast(std::move(owned));
    h.Step();

    struct Case {
        const char* duration;
        double seconds;
    };
    // A duration text that is not recognised lasts as long as the short one.
    for (const Case& c : {Case{"LENGTH_SHORT", 2.0}, Case{"LENGTH_LONG", 3.5}, Case{"whatever", 2.0}}) {
        SCOPED_TRACE(c.duration);
        Services::Toast().Show("Video Not Loaded!", c.duration);
        h.Step();
        ASSERT_TRUE(toast->Current());
        EXPECT_NE(GameObject::Find("/Toasts/Pill"), nullptr);
        EXPECT_FLOAT_EQ(toast->Current()->alpha, 1.f);
        // The Step after Show has already used one frame, hence the 1/60 taken off. The toast is
        // then half a fade from its end, where alpha should be 0.5.
        h.StepSeconds(static_cast<float>(c.seconds - ToastDesktop::kFadeSeconds / 2 - 1.0 / 60));
        ASSERT_TRUE(toast->Current());
        EXPECT_NEAR(toast->Current()->alpha, 0.5f, 0.06f) << "half way through the fade";
        // The extra 0.05 s is three frames, enough to pass the end despite rounding.
        h.StepSeconds(static_cast<float>(ToastDesktop::kFadeSeconds / 2) + 0.05f);
        EXPECT_FALSE(toast->Current());
        EXPECT_EQ(GameObject::Find("/Toasts/Pill"), nullptr);
    }

    Services::Toast().Show("first", "LENGTH_SHORT");
    Services::Toast().Show("second", "LENGTH_SHORT");
    h.Step();
    EXPECT_EQ(toast->Current()->message, "first");
    // The toast on screen is not counted among the queued ones.
    EXPECT_EQ(toast->Queued(), 1);
    // Just past the first toast's 2 s, the second has taken its place without another Show.
    h.StepSeconds(2.05f);
    ASSERT_TRUE(toast->Current());
    EXPECT_EQ(toast->Current()->message, "second");
    Services::Reset();
}

} // namespace
} // namespace engine
