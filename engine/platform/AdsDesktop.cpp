/*
 * Answers ad requests from configuration after a delay and draws the resulting ads on a prefab
 * overlay. Banners, full-screen ads and the inspector share one state object, which holds the
 * time, the queued callbacks, the ad on screen and a status per format. A per-frame component
 * ticks that object: time moves on, a reward may fall due, queued work runs, and the overlay is
 * redrawn from the state. No queued callback runs until EnsureClock has made that component, so
 * initialising, creating a banner and loading an ad all make it first. Ads and queued work hold
 * the state weakly, so they may outlive the network.
 */
#include "engine/platform/AdsDesktop.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/Config.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Creative {
    const char* title;
    const char* body;
};

// House creatives, taken in turn per format.
constexpr Creative kBannerCreatives[] = {
    {"Carrom Trick Shots", "50 boards of bank shots, hoops and portals"},
    {"Carrom Classic", "Play a full match with friends on one phone"},
};
constexpr Creative kInterstitialCreatives[] = {
    {"Master the bank shot", "Bounce the coin off the walls, through the hoops and into the gold ring."},
    {"New striker finishes", "Win stars and collect ten strikers, from ivory to rainbow diamond."},
};
constexpr Creative kRewardedCreatives[] = {
    {"Board themes", "Walnut, marble, neon and arctic ice: six boards to play on."},
};

// The index is a running turn that is not reset, so the modulo wraps it: with two creatives, turn
// 3 gives entry 1. Turns must not be negative, as the cast to size_t would break the rotation.
template <size_t N> const Creative& Pick(const Creative (&list)[N], int index) {
    return list[static_cast<size_t>(index) % N];
}

// A key for one format wins over the general key, which wins over the default: for a banner's
// "load" that is ads.network.banner.load, then ads.network.load, then def.
std::string Setting(AdFormat f, const std::string& key, const std::string& def) {
    return Config::GetString("ads.network." + std::string(AdFormatName(f)) + "." + key,
                             Config::GetString("ads.network." + key, def));
}

std::string ChoiceText(const AdRequest& r) { return r.HasExtra("npa", "1") ? "Non-personalised ad" : "Personalised ad"; }

class HouseAdsView;

} // namespace

// ---------------------------------------------------------------------------------------------

class HouseBanner;
class HouseFullScreenAd;

// Must be owned by a shared_ptr, as EnsureClock and EnsureHost hand out weak_from_this(); neither
// can be called from its constructor.
struct HouseAdNetwork::Impl : std::enable_shared_from_this<HouseAdNetwork::Impl> {
    struct Timer {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    // One entry per format, not per ad: two banners write to the same entry, and the inspector
    // shows whichever wrote last.
    struct FormatState {
        std::string unitId;
        std::string state = "idle";
        std::string extras;
    };

    // Seconds of unscaled time added up by Tick alone. It stands still until the clock object
    // exists, and due times and shownAt are measured on it.
    double now = 0;
    uint64_t seq = 0;
    std::vector<Timer> timers;
    AdsOptions options;
    std::vector<AdapterStatus> adapters;
    std::map<AdFormat, FormatState> formats;
    std::map<AdFormat, int> creativeTurn;

    // Weak, so a banner lives only as long as its caller keeps it; Refresh drops the entries that
    // have died or been destroyed. Creation order matters, since the newest drawable banner wins.
    std::vector<std::weak_ptr<HouseBanner>> banners;
    // The strong handle keeps an ad alive while it is on screen, even if the caller lets go of it.
    // Null means that no full-screen ad is up; shownAt, earned and onEarned describe this ad.
    std::shared_ptr<HouseFullScreenAd> showing;
    double shownAt = 0;
    bool earned = false;
    std::function<void(const AdReward&)> onEarned;
    bool inspectorOpen = false;
    std::function<void(std::optional<AdError>)> inspectorClosed;

    // The timers run on a bare object from the first call; the overlay the ads are drawn on is
    // built (from a prefab of some size) when something is first to be shown, not at start.
    Ref<GameObject> clock;
    Ref<GameObject> host;

    // Runs fn in the first tick that reaches the due time. Zero seconds therefore means the next
    // tick, not now, so callers get their events after their own call has returned.
    void After(double seconds, std::function<void()> fn) { timers.push_back({now + seconds, ++seq, std::move(fn)}); }
    void Tick(double dt);
    void EnsureClock();
    bool EnsureHost();
    // Whether anything is to be drawn: the overlay is needed.
    bool Shows() const;
    void Refresh();
    // Extras change only when a request is passed, so the later states of a load still show what
    // was asked for. Two extras a=1 and b=2 become "a=1, b=2".
    void SetState(AdFormat f, std::string unit, std::string state, const AdRequest* r = nullptr) {
        auto& s = formats[f];
        s.unitId = std::move(unit);
        s.state = std::move(state);
        if (r) {
            s.extras.clear();
            for (const auto& [k, v] : r->extras) s.extras += (s.extras.empty() ? "" : ", ") + k + "=" + v;
        }
    }
    // Hands out the current turn and then advances it; a format's first call gets 0, as the map
    // creates a missing count as zero.
    int NextCreative(AdFormat f) { return creativeTurn[f]++; }
    void CloseShowing();
    std::string InspectorText() const;
    // Null before the overlay is built or when the prefab lacks the path. SetText and SetActive
    // then do nothing, so a prefab without some part still works.
    GameObject* Part(const char* path) const {
        GameObject* h = host.get();
        if (!h) return nullptr;
        Transform* t = h->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    void SetText(const char* path, const std::string& text) const {
        if (GameObject* g = Part(path))
            if (auto* t = g->GetComponent<Text>()) t->SetText(text);
    }
    void SetActive(const char* path, bool on) const {
        if (GameObject* g = Part(path)) g->SetActive(on);
    }
};

namespace {

class HouseAdsView : public Component {
public:
    explicit HouseAdsView(std::weak_ptr<HouseAdNetwork::Impl> net) : net_(std::move(net)) {}
    void Update() override {
        // The locked handle keeps the state alive for the whole tick, even if a callback in it
        // destroys the network.
        if (auto n = net_.lock()) n->Tick(Time::unscaledDeltaTime());
    }

private:
    std::weak_ptr<HouseAdNetwork::Impl> net_;
};

} // namespace

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    enum class State { Created, Loading, Loaded, Failed, Destroyed };
    HouseBanner(std::weak_ptr<HouseAdNetwork::Impl> net, std::string unit, bool test)
        : unitId(std::move(unit)), test(test), net_(std::move(net)) {}

    // Loading again takes a loaded banner off the screen until the new answer comes, because Drawn
    // needs the Loaded state.
    void LoadAd(const AdRequest& request) override {
        auto net = net_.lock();
        if (!net || state == State::Destroyed) return;
        state = State::Loading;
        request_ = request;
        net->SetState(AdFormat::Banner, unitId, "loading", &request);
        net->EnsureClock();
        std::weak_ptr<HouseBanner> self = shared_from_this();
        // Read when the load starts, so a setting changed during the delay affects the next load,
        // not this one.
        std::string answer = Setting(AdFormat::Banner, "load", "fill");
        net->After(Config::GetDouble("ads.network.loadSeconds", 0.5), [self, answer, net = net_] {
            auto b = self.lock();
            auto n = net.lock();
            // Destroy during the delay leaves the Loading state, so no event follows. The same
            // test drops a second timer when two loads overlap and the first has already answered.
            if (!b || !n || b->state != State::Loading) return;
            if (answer == "fill") {
                // State and creative are set before the event, so a handler that hides, destroys
                // or reloads the banner acts on the finished load.
                b->state = State::Loaded;
                b->creative = n->NextCreative(AdFormat::Banner);
                n->SetState(AdFormat::Banner, b->unitId, b->visible ? "loaded, shown" : "loaded, hidden");
                if (b->OnBannerAdLoaded) b->OnBannerAdLoaded();
            } else {
                b->state = State::Failed;
                AdError e = answer == "error" ? AdError{0, "Internal error."} : AdError{3, "No fill."};
                n->SetState(AdFormat::Banner, b->unitId, "failed to load: " + e.ToString());
                if (b->OnBannerAdLoadFailed) b->OnBannerAdLoadFailed(e);
            }
        });
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    // Nothing is erased here: the state bars further loads and drawing, and the next Refresh
    // removes the list entry.
    void Destroy() override {
        state = State::Destroyed;
        if (auto n = net_.lock()) n->SetState(AdFormat::Banner, unitId, "destroyed");
    }

    bool Drawn() const { return state == State::Loaded && visible; }
    const AdRequest& request() const { return request_; }

    std::string unitId;
    bool test = false;
    bool visible = true;
    int creative = 0;
    State state = State::Created;

private:
    // The wish is remembered in any state, so a banner hidden before its load finishes arrives
    // hidden. The overlay is not touched here; the Refresh at the end of the next tick shows the
    // change.
    void SetVisible(bool on) {
        visible = on;
        if (state == State::Loaded)
            if (auto n = net_.lock()) n->SetState(AdFormat::Banner, unitId, on ? "loaded, shown" : "loaded, hidden");
    }
    std::weak_ptr<HouseAdNetwork::Impl> net_;
    AdRequest request_;
};

class HouseFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreenAd> {
public:
    HouseFullScreenAd(std::weak_ptr<HouseAdNetwork::Impl> net, AdFormat f, std::string unit, bool test,
                      AdRequest request, int creative)
        : unitId(std::move(unit)), test(test), request(std::move(request)), creative(creative), format_(f),
          net_(std::move(net)) {}

    AdFormat format() const override { return format_; }
    // An ad is good for one showing: shown is set by a successful Show and is not cleared on
    // closing.
    bool CanShowAd() const override { return !destroyed && !shown && !net_.expired(); }
    // The checks run from the ad's own state to the overlay, and the first that fails decides the
    // error. They all come before any state changes, so an ad refused because another is on screen
    // can be shown later.
    void Show(std::function<void(const AdReward&)> onEarned) override {
        auto n = net_.lock();
        if (!n) return;
        std::weak_ptr<HouseFullScreenAd> self = shared_from_this();
        // Captures by reference because it is used only within this call; the queued part holds
        // copies and a weak handle, since it runs after Show has returned.
        auto fail = [&](AdError e) {
            n->SetState(format_, unitId, "failed to show: " + e.ToString());
            n->After(0, [self, e] {
                if (auto a = self.lock(); a && a->OnAdFullScreenContentFailed) a->OnAdFullScreenContentFailed(e);
            });
        };
        if (!CanShowAd()) return fail({1, "The ad was already shown or destroyed."});
        if (n->showing) return fail({2, "Another full-screen ad is on screen."});
        if (Setting(format_, "show", "ok") == "fail") return fail({4, "Ad failed to show (configured)."});
        if (!n->EnsureHost()) return fail({0, "The house ad creative could not be drawn."});
        shown = true;
        n->showing = shared_from_this();
        // Starts the countdown and the close delay for this ad; earned must be reset with it, or a
        // reward from the ad before would count for this one.
        n->shownAt = n->now;
        n->earned = false;
        n->onEarned = nullptr;
        // The reward callback of an interstitial is dropped, so Tick has nothing to grant for it.
        if (format_ == AdFormat::Rewarded) n->onEarned = std::move(onEarned);
        n->SetState(format_, unitId, "showing");
        n->After(0, [self] {
            auto a = self.lock();
            if (!a) return;
            if (a->OnAdFullScreenContentOpened) a->OnAdFullScreenContentOpened();
            if (a->OnAdPaid) a->OnAdPaid(AdValue{0, "USD"});
        });
        n->Refresh();
    }
    // Bars a later Show only; an ad already on screen stays there until CloseShowing.
    void Destroy() override { destroyed = true; }
    std::string ResponseInfo() const override {
        return std::string("{ network: HouseAdNetwork, unit: ") + unitId + ", format: " + AdFormatName(format_) +
               (test ? ", test ad" : "") + " }";
    }

    std::string unitId;
    bool test = false;
    AdRequest request;
    int creative = 0;
    bool shown = false;
    bool destroyed = false;

private:
    AdFormat format_;
    std::weak_ptr<HouseAdNetwork::Impl> net_;
};

// ---------------------------------------------------------------------------------------------

void HouseAdNetwork::Impl::EnsureClock() {
    if (clock) return;
    GameObject* g = GameObject::Create("HouseAdsClock");
    DontDestroyOnLoad(g);
    g->AddComponent<HouseAdsView>(weak_from_this());
    clock = g;
}

// Lets Refresh put off building the overlay while there is nothing to draw.
bool HouseAdNetwork::Impl::Shows() const {
    if (showing || inspectorOpen) return true;
    for (const auto& w : banners)
        if (auto b = w.lock(); b && b->Drawn()) return true;
    return false;
}

// Builds the overlay once and reports whether there is one to draw on. A false result lets Show
// and OpenAdInspector fail with an error instead of leaving an ad up that nobody can see or close.
bool HouseAdNetwork::Impl::EnsureHost() {
    EnsureClock();
    if (host) return true;
    auto prefab = Prefab::Load(kPrefab);
    if (!prefab) {
        spdlog::error("house ads: {} is missing; ads load but cannot be drawn", kPrefab);
        return false;
    }
    GameObject* g = Instantiate(*prefab);
    if (!g) return false;
    g->SetName("HouseAds");
    DontDestroyOnLoad(g);
    // Must be set before the buttons are wired, because Part looks paths up under host. It also
    // ends the mutual call with Refresh, which calls back here only while host is empty.
    host = g;
    // Buttons talk to the network through a weak handle: the overlay may outlive it.
    std::weak_ptr<Impl> self = weak_from_this();
    auto onClick = [&](const char* path, std::function<void(Impl&)> fn) {
        if (GameObject* b = Part(path))
            if (auto* button = b->GetComponent<Button>())
                button->onClick.AddListener([self, fn] {
                    if (auto n = self.lock()) fn(*n);
                });
    };
    auto openClickUrl = [](Impl&) {
        std::string url = Config::GetString("ads.network.clickUrl");
        if (!url.empty()) Application::OpenURL(url);
    };
    onClick("Interstitial/Close", [](Impl& n) { n.CloseShowing(); });
    onClick("Rewarded/Close", [](Impl& n) { n.CloseShowing(); });
    onClick("Interstitial/Card/Cta", openClickUrl);
    onClick("Rewarded/Card/Cta", openClickUrl);
    onClick("Banner", openClickUrl);
    // The callback is taken out and the state cleared before it is called, so a handler that opens
    // the inspector again does not have its new callback wiped.
    onClick("Inspector/Panel/Close", [](Impl& n) {
        n.inspectorOpen = false;
        auto done = std::move(n.inspectorClosed);
        n.inspectorClosed = nullptr;
        n.Refresh();
        if (done) done(std::nullopt);
    });
    Refresh();
    return true;
}

void HouseAdNetwork::Impl::Tick(double dt) {
    now += dt;
    // A reward is due once per showing. With the default 5 seconds, an ad shown at 12.0 earns in
    // the first tick where now reaches 17.0.
    if (showing && showing->format() == AdFormat::Rewarded && !earned &&
        now - shownAt >= Config::GetDouble("ads.network.rewardedSeconds", 5)) {
        // Set before the callback runs: if the callback closes the ad, CloseShowing already sees
        // the reward as earned.
        earned = true;
        SetState(AdFormat::Rewarded, showing->unitId, "showing, reward earned");
        AdReward reward{Config::GetDouble("ads.network.rewardAmount", 3), Config::GetString("ads.network.rewardType", "stars")};
        // Calls a copy, because closing the ad from inside the callback clears onEarned and would
        // destroy the function while it runs.
        if (auto fn = onEarned) fn(reward);
    }
    // Callbacks may queue more work; what they queue runs on a later frame.
    std::vector<Timer> due;
    for (auto it = timers.begin(); it != timers.end();) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
        // would otherwise hold a one-second timer back for another frame.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Work that falls due in the same tick runs in the order it was queued, not by due time, so an
    // opened event queued before a closed event also arrives first.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.seq < b.seq; });
    for (auto& t : due) t.fn();
    // Comes last so that the frame shows what the callbacks have just changed.
    Refresh();
}

// Takes the ad off the screen and queues its closed event. A rewarded ad can be closed at any
// time, an interstitial only after its delay; an early press changes nothing.
void HouseAdNetwork::Impl::CloseShowing() {
    if (!showing) return;
    auto ad = showing;
    if (ad->format() == AdFormat::Interstitial &&
        now - shownAt < Config::GetDouble("ads.network.interstitialCloseSeconds", 3))
        return; // the close button is not there yet
    // Cleared before the event is delivered, so a handler may show the next ad at once. The local
    // handle keeps this ad alive to the end of the call; after that the event arrives only if
    // someone else still holds the ad.
    showing = nullptr;
    onEarned = nullptr;
    SetState(ad->format(), ad->unitId, earned || ad->format() == AdFormat::Interstitial ? "closed" : "closed early, no reward");
    std::weak_ptr<HouseFullScreenAd> weak = ad;
    After(0, [weak] {
        if (auto a = weak.lock(); a && a->OnAdFullScreenContentClosed) a->OnAdFullScreenContentClosed();
    });
    Refresh();
}

// Redraws the whole overlay from the state, so callers change fields and need not track which
// parts are out of date. Once the overlay exists this goes on running with nothing to show, as
// that is what hides the parts.
void HouseAdNetwork::Impl::Refresh() {
    if (!host && (!Shows() || !EnsureHost())) return;
    // The newest banner that is loaded and not hidden.
    std::shared_ptr<HouseBanner> banner;
    std::erase_if(banners, [](const std::weak_ptr<HouseBanner>& w) {
        auto b = w.lock();
        return !b || b->state == HouseBanner::State::Destroyed;
    });
    // Walks backwards from the banner created last and stops at the first that can be drawn.
    for (auto it = banners.rbegin(); it != banners.rend() && !banner; ++it)
        if (auto b = it->lock(); b && b->Drawn()) banner = b;
    // A full-screen ad covers the banner, as on a phone.
    if (showing) banner = nullptr;
    SetActive("Banner", banner != nullptr);
    if (banner) {
        const Creative& c = Pick(kBannerCreatives, banner->creative);
        SetText("Banner/Title", c.title);
        SetText("Banner/Body", c.body);
        SetText("Banner/Choice", ChoiceText(banner->request()));
        SetActive("Banner/TestLabel", banner->test);
    }

    const bool inter = showing && showing->format() == AdFormat::Interstitial;
    const bool reward = showing && showing->format() == AdFormat::Rewarded;
    SetActive("Interstitial", inter);
    SetActive("Rewarded", reward);
    const double shownFor = now - shownAt;
    if (inter) {
        const Creative& c = Pick(kInterstitialCreatives, showing->creative);
        SetText("Interstitial/Card/Title", c.title);
        SetText("Interstitial/Card/Body", c.body);
        SetText("Interstitial/Card/Choice", ChoiceText(showing->request));
        SetActive("Interstitial/TestLabel", showing->test);
        // With a delay of 3 and 0.4 seconds on screen, wait is 2.6 and the label reads "3".
        // Rounding up keeps the label from reaching 0 before the button replaces it.
        double wait = Config::GetDouble("ads.network.interstitialCloseSeconds", 3) - shownFor;
        SetActive("Interstitial/Close", wait <= 0);
        SetActive("Interstitial/CloseTimer", wait > 0);
        if (wait > 0) SetText("Interstitial/CloseTimer/Label", std::to_string(static_cast<int>(std::ceil(wait))));
    }
    if (reward) {
        const Creative& c = Pick(kRewardedCreatives, showing->creative);
        SetText("Rewarded/Card/Title", c.title);
        SetText("Rewarded/Card/Body", c.body);
        SetText("Rewarded/Card/Choice", ChoiceText(showing->request));
        SetActive("Rewarded/TestLabel", showing->test);
        // The lower bound keeps the division for the progress bar away from zero. With 5 seconds
        // in all and 2 gone, left is 3, the text reads "Reward in 3 seconds" and the bar is filled
        // to 0.4.
        double total = std::max(0.001, Config::GetDouble("ads.network.rewardedSeconds", 5));
        double left = std::max(0.0, total - shownFor);
        if (earned) {
            SetText("Rewarded/Countdown", "Reward granted");
        } else {
            int s = static_cast<int>(std::ceil(left));
            SetText("Rewarded/Countdown", "Reward in " + std::to_string(s) + (s == 1 ? " second" : " seconds"));
        }
        if (GameObject* f = Part("Rewarded/Progress/Fill"))
            if (auto* img = f->GetComponent<Image>()) img->fillAmount = earned ? 1.f : static_cast<float>(1.0 - left / total);
    }
    SetActive("Inspector", inspectorOpen);
    if (inspectorOpen) SetText("Inspector/Panel/Body", InspectorText());
}

// Lists the formats in a fixed order; one that has never set a state reads "idle" and gets no unit
// line.
std::string HouseAdNetwork::Impl::InspectorText() const {
    std::string out;
    if (adapters.empty()) out += "Adapters: not initialised\n";
    for (const auto& a : adapters) out += "Adapter " + a.name + ": " + a.state + "\n";
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        auto it = formats.find(f);
        std::string name = AdFormatName(f);
        // Shifts the first letter to upper case by its ASCII distance, so "banner" becomes
        // "Banner". Format names must be non-empty and start with a lower-case letter.
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        if (it == formats.end()) {
            out += name + ": idle\n";
            continue;
        }
        out += name + ": " + it->second.state + "\n";
        out += "   unit " + it->second.unitId + (it->second.extras.empty() ? "" : ", " + it->second.extras) + "\n";
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

HouseAdNetwork::HouseAdNetwork() : impl_(std::make_shared<Impl>()) {}

// Both objects are kept across scene loads, so a scene change does not remove them and they are
// destroyed here.
HouseAdNetwork::~HouseAdNetwork() {
    if (GameObject* h = impl_->host.get()) engine::Destroy(h);
    if (GameObject* c = impl_->clock.get()) engine::Destroy(c);
}

void HouseAdNetwork::SetOptions(const AdsOptions& options) { impl_->options = options; }

void HouseAdNetwork::SetRequestConfiguration(const AdRequestConfiguration&) {}

// The answer comes in the next tick, and not at all if the network is gone by then. Failure is
// reported as nullopt and leaves the adapter list as it was.
void HouseAdNetwork::Initialize(std::function<void(std::optional<std::vector<AdapterStatus>>)> done) {
    impl_->EnsureClock();
    bool ok = Config::GetString("ads.network.initialize", "ok") != "fail";
    std::weak_ptr<Impl> self = impl_;
    impl_->After(0, [self, ok, done = std::move(done)] {
        auto n = self.lock();
        if (!n) return;
        if (ok) n->adapters = {{"HouseAdNetwork", "Ready", "House ads drawn by the game", 0}};
        if (done) done(ok ? std::optional(n->adapters) : std::nullopt);
    });
}

std::string HouseAdNetwork::TestUnitId(AdFormat format) const { return std::string("house-test-") + AdFormatName(format); }

// The caller owns the banner. Size and position are ignored, as the prefab fixes both; an id equal
// to the test id turns the test label on.
std::shared_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    impl_->EnsureClock();
    auto b = std::make_shared<HouseBanner>(impl_, unitId, unitId == TestUnitId(AdFormat::Banner));
    impl_->banners.push_back(b);
    impl_->SetState(AdFormat::Banner, unitId, "created");
    return b;
}

namespace {
// Shared path of both full-screen formats. The ad is made when the answer comes and belongs to
// whoever done passes it to; "empty" gives neither ad nor error, so callers must check the pointer
// even without an error.
void LoadFullScreen(const std::shared_ptr<HouseAdNetwork::Impl>& impl, AdFormat f, const std::string& unitId,
                    bool test, const AdRequest& request, FullScreenAdLoaded done) {
    impl->EnsureClock();
    impl->SetState(f, unitId, "loading", &request);
    std::string answer = Setting(f, "load", "fill");
    std::weak_ptr<HouseAdNetwork::Impl> self = impl;
    impl->After(Config::GetDouble("ads.network.loadSeconds", 0.5), [self, f, unitId, test, request, answer,
                                                                     done = std::move(done)] {
        auto n = self.lock();
        if (!n || !done) return;
        if (answer == "fill") {
            auto ad = std::make_shared<HouseFullScreenAd>(self, f, unitId, test, request, n->NextCreative(f));
            n->SetState(f, unitId, "ready");
            done(ad, std::nullopt);
        } else if (answer == "empty") {
            n->SetState(f, unitId, "load answered with nothing");
            done(nullptr, std::nullopt);
        } else {
            AdError e = answer == "error" ? AdError{0, "Internal error."} : AdError{3, "No fill."};
            n->SetState(f, unitId, "failed to load: " + e.ToString());
            done(nullptr, e);
        }
    });
}
} // namespace

void HouseAdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) {
    LoadFullScreen(impl_, AdFormat::Interstitial, unitId, unitId == TestUnitId(AdFormat::Interstitial), request,
                   std::move(done));
}

void HouseAdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenAdLoaded done) {
    LoadFullScreen(impl_, AdFormat::Rewarded, unitId, unitId == TestUnitId(AdFormat::Rewarded), request, std::move(done));
}

// Without an overlay the callback gets its error before this returns; otherwise it waits until the
// inspector is closed.
void HouseAdNetwork::OpenAdInspector(std::function<void(std::optional<AdError>)> closed) {
    if (!impl_->EnsureHost()) {
        if (closed) closed(AdError{0, "The inspector could not be drawn."});
        return;
    }
    impl_->inspectorOpen = true;
    impl_->inspectorClosed = std::move(closed);
    impl_->Refresh();
}

// Follows the rule Refresh draws by, and also needs the overlay to exist: a loaded banner does not
// count as visible before that.
bool HouseAdNetwork::BannerVisible() const {
    if (impl_->showing) return false;
    for (const auto& w : impl_->banners)
        if (auto b = w.lock(); b && b->Drawn()) return impl_->host.get() != nullptr;
    return false;
}

std::optional<AdFormat> HouseAdNetwork::Showing() const {
    if (!impl_->showing) return std::nullopt;
    return impl_->showing->format();
}

double HouseAdNetwork::RewardSecondsLeft() const {
    if (!impl_->showing || impl_->showing->format() != AdFormat::Rewarded || impl_->earned) return 0;
    return std::max(0.0, Config::GetDouble("ads.network.rewardedSeconds", 5) - (impl_->now - impl_->shownAt));
}

// An ad on screen decides first, then the inspector. The interstitial test matches the one in
// CloseShowing, so a visible button is one that works.
bool HouseAdNetwork::CloseButtonVisible() const {
    if (!impl_->showing) return impl_->inspectorOpen;
    if (impl_->showing->format() == AdFormat::Rewarded) return true;
    return impl_->now - impl_->shownAt >= Config::GetDouble("ads.network.interstitialCloseSeconds", 3);
}

bool HouseAdNetwork::InspectorOpen() const { return impl_->inspectorOpen; }

std::string HouseAdNetwork::InspectorText() const { return impl_->InspectorText(); }

// True means the key was used up, even when the ad cannot be closed yet; otherwise the key would
// act on the game behind the ad.
bool HouseAdNetwork::OnBackKey() {
    if (!impl_->showing && !impl_->inspectorOpen) return false;
    PressClose(); // does nothing before the close button shows
    return true;
}

// With both an ad and the inspector open, one press closes the ad and leaves the inspector for the
// next.
bool HouseAdNetwork::PressClose() {
    if (!CloseButtonVisible()) return false;
    if (impl_->showing) {
        impl_->CloseShowing();
        return true;
    }
    impl_->inspectorOpen = false;
    auto done = std::move(impl_->inspectorClosed);
    impl_->inspectorClosed = nullptr;
    impl_->Refresh();
    if (done) done(std::nullopt);
    return true;
}

} // namespace engine
