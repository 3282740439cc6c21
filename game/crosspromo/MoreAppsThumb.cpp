/*
 * Fetches a list of apps over HTTP, keeps it and its pictures on disk, and shows them as a top row
 * and a bottom panel of link buttons. MoreAppsCanvas::Start asks for the row;
 * DownloadAndDisplayThumb builds it from the cached list and, once per run, has DownloadData
 * compare versions and refresh the cache. The routines pass results through members: ParseXml
 * fills xmlContents_Icon, DownloadSprite leaves its picture in buttonThumbSprite, and loading_,
 * networkAsked_ and listChanged_ order the work. The bottom panel waits on the same flags, so it
 * needs a row request in the same run.
 */
#include "game/crosspromo/MoreAppsThumb.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <numeric>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/crosspromo/PictureFiles.h"
#include "game/crosspromo/PluginManager.h"
#include "game/crosspromo/TavroPluginConfig.h"
#include "game/crosspromo/Utilities.h"

namespace TavroPlugin::MoreApps {

ENGINE_REGISTER_COMPONENT_AS(TavroPlugin::MoreApps::MoreAppsCanvas, TavroPlugin_MoreAppsCanvas, "MoreAppsCanvas");
ENGINE_REGISTER_COMPONENT_AS(TavroPlugin::MoreApps::MoreApps, TavroPlugin_MoreApps, "MoreApps");

namespace {

using TC = TavroPlugin::TavroPluginConfig;

// The timeouts are shared by the requests here; the caller picks the body cap to suit what it
// fetches: version text, list or picture.
engine::HttpOptions Limits(size_t maxBytes) {
    engine::HttpOptions o;
    o.connectTimeoutMs = TC::kConnectTimeoutMs;
    o.totalTimeoutMs = TC::kTotalTimeoutMs;
    o.maxBodyBytes = maxBytes;
    return o;
}

bool NetworkReported() { return engine::Device::InternetReachability() != engine::Reachability::NotReachable; }

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Seven characters are compared because "market:" is seven long; lowering them lets "Market:" pass
// too. A shorter link gives a shorter substring, which does not match.
bool IsClickUrl(const std::string& url) {
    return Utilities::IsWebUrl(url) || Lower(url.substr(0, 7)) == "market:";
}

int ActiveBuildIndex() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
}

// A request can fail with an error text or with an unsuccessful status; the status is reported
// when there is no error text.
std::string Describe(const engine::HttpRequest& req) {
    return req.error().value_or("HTTP status " + std::to_string(req.status()));
}

}  // namespace

std::string XmlContent::ToString() const {
    return "priority = " + std::to_string(priority) + " scale = " + std::to_string(scale) + " align = " + align +
           " button = " + buttonDownloadLink + " click = " + buttonClickLink;
}

MoreAppsThumb::MoreAppsThumb() {
    localMoreAppsPath = (engine::Application::PersistentDataPath() / kFolder).string();
    engine::Files::CreateDirectory(kFolder);
}

// Static, so a button's listener needs to capture just the link and holds no pointer to this
// object.
void MoreAppsThumb::OpenLink(const std::string& url) { engine::Application::OpenURL(url); }
void MoreAppsThumb::MoreAppsBottomClicked(const std::string& url) { engine::Application::OpenURL(url); }

bool MoreAppsThumb::IsFilePresent(const std::string& fileToSearch, const std::string& directory) {
    if (!engine::Files::Exists(directory)) {
        engine::Files::CreateDirectory(directory);
        return false;
    }
    const auto names = engine::Files::ListDirectory(directory);
    return std::find(names.begin(), names.end(), fileToSearch) != names.end();
}

// Works on the already parsed xmlDoc and makes no request. The list is collected in a local vector
// and moved into xmlContents_Icon at the end, once each entry has its file name.
void MoreAppsThumb::DownloadXmlContents() {
    xmlContents_Icon.clear();
    std::vector<XmlContent> entries;
    for (const auto& e : xmlDoc.Select("LOAD/Icon/Bottom")) {
        XmlContent c;
        c.buttonDownloadLink = e.Attribute("Imagelink");
        c.buttonClickLink = e.Attribute("ImageClicklink");
        if (c.buttonDownloadLink.empty() || c.buttonClickLink.empty()) {
            spdlog::warn("cross-promotion: an entry without Imagelink or ImageClicklink is skipped");
            continue;
        }
        if (!Utilities::IsWebUrl(c.buttonDownloadLink)) {
            spdlog::warn("cross-promotion: picture link '{}' is not http or https; entry skipped",
                         c.buttonDownloadLink.substr(0, 80));
            continue;
        }
        if (!IsClickUrl(c.buttonClickLink)) {
            spdlog::warn("cross-promotion: store link '{}' is not http, https or market; entry skipped",
                         c.buttonClickLink.substr(0, 80));
            continue;
        }
        // Tested after the link checks, so skipped entries do not count towards the limit and the
        // warning appears only when one more usable entry exists.
        if (entries.size() == TC::kMaxEntries) {
            spdlog::warn("cross-promotion: the list has more than {} entries; the rest are ignored", TC::kMaxEntries);
            break;
        }
        entries.push_back(std::move(c));
    }
    // File names are given for the whole list at once, because CacheFileNames must see all the
    // links to notice two that end in the same name.
    std::vector<std::string> urls;
    for (const auto& c : entries) urls.push_back(c.buttonDownloadLink);
    const auto names = CacheFileNames(urls);
    for (size_t i = 0; i < entries.size(); ++i) entries[i].fileName = names[i];
    xmlContents_Icon = std::move(entries);
}

std::vector<int> MoreAppsThumb::GetIconArray() const {
    std::vector<int> all(xmlContents_Icon.size());
    std::iota(all.begin(), all.end(), 0);
    // A partial shuffle: ends for any list size, and the picks are always different.
    const size_t picks = std::min<size_t>(3, all.size());
    // Step i swaps a random element of the part not yet picked into place i. With five entries,
    // the three steps draw from positions 0, 1 and 2 onwards, so a picked index cannot come up
    // again.
    for (size_t i = 0; i < picks; ++i) {
        const int j = engine::Random::Range(static_cast<int>(i), static_cast<int>(all.size()));
        std::swap(all[i], all[static_cast<size_t>(j)]);
    }
    all.resize(picks);
    return all;
}

// Replaces the current list only if the new text parses and has at least one usable entry;
// otherwise the old list stays in force and xmlReady keeps its value.
bool MoreAppsThumb::ParseXml(const std::string& text, const char* what) {
    engine::XmlDocument doc;
    std::string err;
    if (!doc.LoadString(text, &err)) {
        spdlog::warn("cross-promotion: {} does not parse ({})", what, err);
        return false;
    }
    // DownloadXmlContents reads xmlDoc, so the new document has to be put in place before its
    // entries can be judged. The old one is kept aside, and running the method again on it
    // rebuilds the old entries.
    engine::XmlDocument previous = std::move(xmlDoc);
    xmlDoc = std::move(doc);
    DownloadXmlContents();
    if (xmlContents_Icon.empty()) {
        spdlog::warn("cross-promotion: {} has no usable entries", what);
        xmlDoc = std::move(previous);
        DownloadXmlContents();
        return false;
    }
    xmlReady = true;
    DisplayThumbs = true;
    return true;
}

bool MoreAppsThumb::LoadCachedXml() {
    if (!IsFilePresent("moreApps.xml", kXmlFolder)) return false;
    auto text = engine::Files::ReadText(kXmlFile);
    // The size cap of the download applies to the stored file as well, so an oversized file is
    // dropped like a damaged one.
    if (text && text->size() <= TC::kMaxXmlBytes && ParseXml(*text, "the cached list")) return true;
    // Damaged or empty: drop it so it is fetched again.
    engine::Files::DeleteFile(kXmlFile);
    return false;
}

std::optional<engine::Sprite> MoreAppsThumb::DecodePicture(const std::vector<uint8_t>& bytes,
                                                           const std::string& what) const {
    // The size comes from the picture's header before any pixels are decoded, because a small file
    // can declare dimensions that would need a great deal of memory.
    const auto size = PictureSize(bytes);
    if (!size) {
        spdlog::warn("cross-promotion: {} is not a PNG or JPEG picture", what);
        return std::nullopt;
    }
    if (size->first > TC::kMaxPictureSide || size->second > TC::kMaxPictureSide) {
        spdlog::warn("cross-promotion: {} is {}x{} pixels, larger than {}; not decoded", what, size->first,
                     size->second, TC::kMaxPictureSide);
        return std::nullopt;
    }
    auto texture = engine::Texture::FromBytes(bytes, what);
    if (!texture) return std::nullopt;
    return engine::Sprite::FromTexture(texture);
}

void MoreAppsThumb::DisplayMoreAppsThumb(engine::Canvas* tempCanvas, int sceneBuildIndex) {
    // A canvas passed in replaces the remembered one. With null, the earlier canvas is kept, and
    // the plugin's canvas is fetched only when none is held.
    if (tempCanvas) canvas = tempCanvas;
    else if (!canvas) canvas = PluginManager::FetchCanvas();
    if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    buildIndex = sceneBuildIndex;
    PluginManager::Log("buildIndex :: " + std::to_string(buildIndex));
    // The requester is the instance set by MoreAppsCanvas::Awake, so Awake must have run before
    // this call.
    Utilities::StartRoutine(DownloadAndDisplayThumb(MoreAppsCanvas::instance()));
}

// Asked again after waits, since the player can leave the scene while a routine is suspended. The
// row's parent object must exist too, because BuildRow uses it without a further check.
bool MoreAppsThumb::RequesterShowing(const engine::Ref<MoreAppsCanvas>& requester, int buildIndex) {
    return requester && requester->moreApp && ActiveBuildIndex() == buildIndex;
}

engine::Routine MoreAppsThumb::DownloadAndDisplayThumb(engine::Ref<MoreAppsCanvas> requester) {
    // Copied before the first wait: a request from another scene overwrites buildIndex while this
    // routine is suspended.
    const int wantedIndex = buildIndex;
    // A request made during the download waits for it to end, because the download also uses
    // buttonThumbSprite and may replace the list.
    if (loading_) {
        engine::WaitUntil loaded{[this] { return !loading_; }};
        co_await std::move(loaded);
    }
    if (!RequesterShowing(requester, wantedIndex)) co_return;

    // The cached list first, so the row is there at once.
    if (!xmlReady) LoadCachedXml();
    if (xmlReady) co_await BuildRow(requester);

    // The flag is set before the wait and is not cleared, so a failed download is not tried again
    // in this run. The download goes on even if the scene has changed; only the second BuildRow
    // needs the requester to be showing.
    if (!networkAsked_) {
        networkAsked_ = true;
        loading_ = true;
        co_await DownloadData();
        loading_ = false;
        if (listChanged_ && RequesterShowing(requester, wantedIndex)) co_await BuildRow(requester);
        listChanged_ = false;
    }
}

engine::Routine MoreAppsThumb::BuildRow(engine::Ref<MoreAppsCanvas> requester) {
    const int wantedIndex = buildIndex;
    // A copy, because ParseXml may replace xmlContents_Icon while this routine waits for a
    // picture. It also keeps entries and pictures matched by index.
    const std::vector<XmlContent> entries = xmlContents_Icon;
    std::vector<engine::Sprite> pictures;
    for (const auto& entry : entries) {
        // DownloadSprite leaves this member alone when it fails, so without the reset an entry
        // would be given the picture of the one before it.
        buttonThumbSprite = {};
        co_await DownloadSprite(entry);
        if (!RequesterShowing(requester, wantedIndex)) co_return;
        pictures.push_back(buttonThumbSprite);
    }

    // Swap the whole row in one frame, so a refresh never shows half a row.
    engine::GameObject* parent = requester->moreApp.get();
    // Counting down keeps the remaining indices valid if a child is removed at once. Children with
    // other names stay in place.
    for (int i = parent->transform().childCount() - 1; i >= 0; --i) {
        engine::GameObject& old = parent->transform().GetChild(i)->gameObject();
        if (old.name() == "MoreApps") engine::Destroy(&old);
    }
    // Square buttons as tall as the row (the scene sizes the row for the screen).
    const auto* rowRect = parent->GetComponent<engine::RectTransform>();
    const float side = rowRect && rowRect->sizeDelta().y > 0 ? rowRect->sizeDelta().y : 120.f;
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* g = engine::GameObject::Create("MoreApps");
        g->transform().SetParent(&parent->transform(), false);
        g->transform().SetLocalScale({1, 1, 1});
        auto* rect = g->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({side, side});
        auto* image = g->AddComponent<engine::Image>();
        image->preserveAspect = true;
        auto* button = g->AddComponent<engine::Button>();
        // These three members are overwritten on each pass, so after the loop they refer to the
        // last button of the row.
        moreAppButton = g;
        moreAppButtonComp = button;
        moreAppButtonImage = image;
        if (pictures[i]) {
            image->SetSprite(pictures[i]);
            // The link is captured by value, since this local string is gone long before the
            // button is tapped.
            const std::string link = entries[i].buttonClickLink + TC::REF_LINK_EXTRA_HOMESCREEN_MOREAPPS;
            button->onClick.AddListener([link] { OpenLink(link); });
        } else {
            // No picture: no button to see or tap (never another app's picture with this link).
            image->SetEnabled(false);
            g->SetActive(false);
        }
    }
    DisplayThumbs = false;
}

// The order is version, list, pictures, and then the stored version number. Each stage depends on
// what the one before left in versionIncreased, xmlReady or downloadedXml_.
engine::Routine MoreAppsThumb::DownloadData() {
    co_await IsVersionIncreased();
    // A list that is already loaded is not read from disk again. The list is fetched without a
    // version change when none is cached: on a first run a server answer of "0.0" equals the
    // default, yet haveList is false.
    const bool haveList = xmlReady || LoadCachedXml();
    if (versionIncreased || !haveList) {
        downloadedXml_.clear();
        co_await DownloadXmlData();
        if (!downloadedXml_.empty()) {
            bool allStored = true;
            // One picture that cannot be stored leaves the version unsaved, so the next run still
            // sees a difference. The pointer to the local stays valid because the routine is
            // awaited here.
            co_await PrefetchPictures(&allStored);
            // Last: a run that stops before this point fetches everything again next time.
            if (pendingVersion_ && allStored) {
                engine::Prefs::SetString(kVersionKey, *pendingVersion_);
                engine::Prefs::Save();
                pendingVersion_.reset();
            }
        }
    }
    readyToDisplay = true;
}

engine::Routine MoreAppsThumb::IsVersionIncreased() {
    if (!NetworkReported() || TC::Server().empty()) {
        PluginManager::Log(TC::Server().empty() ? "no cross-promotion server configured" : "no network reported");
        co_return;
    }
    auto req = engine::Http::Get(TC::VERSION_URL(), Limits(TC::kMaxVersionBytes));
    ++networkRequests;
    co_await req;
    if (!req->ok()) {
        PluginManager::Log("Error " + Describe(*req));
        co_return;
    }
    const std::string v = req->text();
    const std::string current = engine::Prefs::GetString(kVersionKey, "0.0");
    PluginManager::Log("versionInfo = " + v + " currentVersion = " + current);
    // Any difference in the text counts, not just a higher number: a stored "2.0" and an answer of
    // "1.9" also lead to a new download. The new value waits in pendingVersion_ until DownloadData
    // has stored everything.
    if (v == current) co_return;
    PluginManager::Log("version not matched - download xml");
    pendingVersion_ = v;
    versionIncreased = true;
}

engine::Routine MoreAppsThumb::DownloadXmlData() {
    if (!NetworkReported() || TC::Server().empty()) co_return;
    auto req = engine::Http::Get(TC::XML_URL(), Limits(TC::kMaxXmlBytes));
    ++networkRequests;
    co_await req;
    if (!req->ok()) {
        spdlog::info("cross-promotion: the list could not be fetched ({})", Describe(*req));
        co_return;
    }
    const std::string text = req->text();
    // Parsed before anything is deleted, so an answer that is broken or has no usable entries
    // leaves the cached files untouched.
    if (!ParseXml(text, "the downloaded list")) co_return;
    if (versionIncreased) {
        // A new version replaces every cached file; the new list is already in hand.
        for (const auto& name : engine::Files::ListDirectory(kFolder))
            engine::Files::DeleteDirectory(std::string(kFolder) + "/" + name);
    }
    // On failure downloadedXml_ stays empty and listChanged_ false, so DownloadData neither
    // prefetches pictures nor records the version.
    if (!engine::Files::WriteText(kXmlFile, text)) {
        spdlog::warn("cross-promotion: could not store the list");
        co_return;
    }
    downloadedXml_ = text;
    listChanged_ = true;
}

engine::Routine MoreAppsThumb::PrefetchPictures(bool* allStored) {
    const std::vector<XmlContent> entries = xmlContents_Icon;
    for (const auto& entry : entries) {
        const std::string file = std::string(kSaveImages) + "/" + entry.fileName;
        // Presence is enough here; a stored file that does not decode is found and replaced when
        // DownloadSprite reads it for the row.
        if (engine::Files::Exists(file)) continue;
        buttonThumbSprite = {};
        co_await DownloadSprite(entry);
        // The file is tested rather than the sprite, because a picture can decode well and still
        // fail to be written.
        if (!engine::Files::Exists(file)) *allStored = false;
    }
}

// Returns its result in buttonThumbSprite, which the caller must clear first. It tries the stored
// file, then the network, and without either leaves the member as it was.
engine::Routine MoreAppsThumb::DownloadSprite(XmlContent xmlContent) {
    const std::string file = std::string(kSaveImages) + "/" + xmlContent.fileName;
    if (auto bytes = engine::Files::ReadBytes(file)) {
        if (auto sprite = DecodePicture(*bytes, "cached picture " + xmlContent.fileName)) {
            buttonThumbSprite = *sprite;
            co_return;
        }
        engine::Files::DeleteFile(file);  // damaged: fetch it again below
    }
    if (!NetworkReported()) co_return;
    auto req = engine::Http::Get(xmlContent.buttonDownloadLink, Limits(TC::kMaxPictureBytes));
    ++networkRequests;
    co_await req;
    if (!req->ok()) {
        PluginManager::Log("error = " + Describe(*req));
        co_return;
    }
    auto sprite = DecodePicture(req->bytes(), "picture " + xmlContent.buttonDownloadLink.substr(0, 80));
    if (!sprite) co_return;
    buttonThumbSprite = *sprite;
    // The stored data is PNG whatever the name ends in, which works because PictureSize goes by
    // the leading bytes. If writing fails, the sprite is still used for this run.
    const auto png = sprite->texture()->EncodePNG();
    if (png.empty() || !engine::Files::WriteBytes(file, png))
        spdlog::warn("cross-promotion: could not cache picture {}", xmlContent.fileName);
}

void MoreAppsThumb::DisplayMoreAppsThumbBottom(engine::Canvas* tempCanvas) {
    if (tempCanvas) canvas = tempCanvas;
    else if (!canvas) canvas = PluginManager::FetchCanvas();
    if (canvas) canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    Utilities::StartRoutine(DownloadAndDisplayThumbBottom());
}

engine::Routine MoreAppsThumb::DownloadSpriteBottom() {
    xmlContentBottoms.clear();
    for (const auto& c : xmlContents_Icon) {
        XmlContentBottom b{c.buttonDownloadLink, c.buttonClickLink + TC::REF_LINK_EXTRA_BOTTOM, c.fileName};
        const std::string file = std::string(kThumbs) + "/" + b.fileName;
        if (!IsFilePresent(b.fileName, kThumbs) && NetworkReported()) {
            auto req = engine::Http::Get(b.buttonDownloadLink, Limits(TC::kMaxPictureBytes));
            ++networkRequests;
            co_await req;
            // Only the header is checked before storing; the full decode happens when the panel is
            // built.
            const auto size = req->ok() ? PictureSize(req->bytes()) : std::nullopt;
            if (!size || size->first > TC::kMaxPictureSide || size->second > TC::kMaxPictureSide) {
                PluginManager::Log("error = " + (req->ok() ? std::string("not a usable picture") : Describe(*req)));
            } else {
                engine::Files::WriteBytes(file, req->bytes());
            }
        }
        // Added even when its picture could not be fetched, because the panel looks entries up
        // here by indices that GetIconArray draws from xmlContents_Icon.
        xmlContentBottoms.push_back(std::move(b));
    }
}

engine::Routine MoreAppsThumb::DownloadAndDisplayThumbBottom() {
    // Held locally, since another request may change the canvas member during the waits below.
    const engine::Ref<engine::Canvas> target = canvas;
    // The list may still be on its way; give up when the load has ended without one.
    engine::WaitUntil listed{[this] { return xmlReady || (networkAsked_ && !loading_); }};
    co_await std::move(listed);
    if (!xmlReady && !LoadCachedXml()) co_return;
    co_await DownloadSpriteBottom();
    // The panel belongs to the scene with build index 1, so nothing is built if another scene is
    // active by now.
    if (xmlContentBottoms.empty() || ActiveBuildIndex() != 1 || !target) co_return;

    // Sizes are worked out in screen pixels and divided by the canvas scale; the lower bound
    // avoids a division by zero.
    const float scale = std::max(0.01f, target->scaleFactor());
    const float W = static_cast<float>(engine::Device::ScreenWidth());
    engine::GameObject* panel = engine::GameObject::Create("Background");
    panel->transform().SetParent(&target->gameObject().transform(), false);
    // Kept inactive until it is filled, so a half-built panel is not shown.
    panel->SetActive(false);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.5f, 0});
    rect->SetAnchorMax({0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetAnchoredPosition({0, 10});
    // For a screen 1000 wide at scale 1, the panel is 350 by about 83.3.
    rect->SetSizeDelta({0.35f * W / scale, 0.25f * W / 3 / scale});
    auto* background = panel->AddComponent<engine::Image>();
    background->SetSprite("Sprites/UI/panel_moreApps");
    background->SetColor({1, 1, 1, 0.5f});
    auto* layout = panel->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    // The casts cut to whole pixels before scaling: at width 1000, 300 / 40 = 7.5 becomes 7, and
    // the first padding value, 300 / 3.2 = 93.75, becomes 93.
    const float inner = static_cast<float>(static_cast<int>(W * 0.3f / 40)) / scale;
    layout->padding = {static_cast<float>(static_cast<int>(W * 0.3f / 3.2f)) / scale, inner, inner, inner};
    layout->spacing = inner;
    layout->childForceExpandHeight = true;

    const auto picks = GetIconArray();
    // The panel height less the inner padding twice: about 83.3 - 14 = 69.3 in the same example.
    const float slot = 0.25f * W / 3 / scale - 2 * inner;
    for (size_t j = 0; j < picks.size(); ++j) {
        const XmlContentBottom& entry = xmlContentBottoms[static_cast<size_t>(picks[j])];
        engine::GameObject* g = engine::GameObject::Create("MoreAppsBottom_" + std::to_string(j));
        g->transform().SetParent(&panel->transform(), false);
        g->AddComponent<engine::RectTransform>()->SetSizeDelta({slot, slot});
        auto* button = g->AddComponent<engine::Button>();
        const std::string link = entry.buttonClickLink;
        button->onClick.AddListener([link] { MoreAppsBottomClicked(link); });
        const std::string file = std::string(kThumbs) + "/" + entry.fileName;
        if (!IsFilePresent(entry.fileName, kThumbs)) continue;  // no picture: a button without one
        auto bytes = engine::Files::ReadBytes(file);
        auto sprite = bytes ? DecodePicture(*bytes, "cached thumb " + entry.fileName) : std::nullopt;
        // As with a missing file, the button stays and keeps its link but gets no Image, unlike
        // the top row, which hides such entries.
        if (!sprite) {
            PluginManager::Log("error = cached thumb " + entry.fileName + " does not decode");
            continue;
        }
        auto* image = g->AddComponent<engine::Image>();
        image->preserveAspect = true;
        image->SetSprite(*sprite);
    }
    panel->SetActive(true);
}

void MoreAppsCanvas::Read(engine::PropertyReader& r) { r.Ref("moreApp", moreApp); }

void MoreAppsCanvas::Awake() {
    // The latest canvas to wake replaces the earlier one as the target of row requests.
    instance_ = this;
    PluginManager::Log("persistent data path: " + engine::Application::PersistentDataPath().string());
}

void MoreAppsCanvas::Start() {
    PluginManager* plugin = PluginManager::Instance();
    if (!plugin) {
        spdlog::warn("cross-promotion: no plugin object (Prefabs/TavroPlugin) in this scene; no more-apps row");
        return;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    plugin->moreAppsThumb().DisplayMoreAppsThumb(gameObject().GetComponentInParent<engine::Canvas>(),
                                                 scene ? scene->buildIndex() : -1);
}

}  // namespace TavroPlugin::MoreApps
