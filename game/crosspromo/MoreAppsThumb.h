// The more-apps row: a list of the maker's apps (an XML file guarded by a small version file),
// cached with its pictures under the data folder, shown as a row of buttons that open each app's
// store page. Owned by PluginManager; its routines run on the plugin object.
//
// Cache layout below the data folder:
//   DynamicMoreApps/XmlForThumbs/moreApps.xml   the list, as downloaded
//   DynamicMoreApps/SaveImages/<name>           top-row pictures, re-encoded as PNG
//   DynamicMoreApps/Thumbs/<name>               bottom-panel pictures, as downloaded
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Xml.h"
#include "engine/render/Sprite.h"
#include "game/crosspromo/XmlContent.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
}  // namespace engine

namespace TavroPlugin::MoreApps {

class MoreAppsCanvas;

class MoreAppsThumb {
public:
    static constexpr const char* kFolder = "DynamicMoreApps";
    static constexpr const char* kXmlFolder = "DynamicMoreApps/XmlForThumbs";
    static constexpr const char* kXmlFile = "DynamicMoreApps/XmlForThumbs/moreApps.xml";
    static constexpr const char* kSaveImages = "DynamicMoreApps/SaveImages";
    static constexpr const char* kThumbs = "DynamicMoreApps/Thumbs";
    static constexpr const char* kVersionKey = "version";

    /// Creates the plugin's cache folder when missing.
    MoreAppsThumb();

    std::string localMoreAppsPath;
    engine::XmlDocument xmlDoc;
    std::vector<XmlContent> xmlContents_Icon;
    std::vector<XmlContentBottom> xmlContentBottoms;
    int buildIndex = -1;
    bool versionIncreased = false;
    bool readyToDisplay = false;
    bool xmlReady = false;
    bool DisplayThumbs = false;
    bool moreAppsClose = false;
    engine::Ref<engine::GameObject> moreAppButton;
    engine::Ref<engine::Button> moreAppButtonComp;
    engine::Ref<engine::Image> moreAppButtonImage;
    engine::Ref<engine::Canvas> canvas;
    engine::Sprite buttonThumbSprite;

    /// Fills the row of the current MoreAppsCanvas: from the cache at once, then (once per run)
    /// from the server in the background.
    void DisplayMoreAppsThumb(engine::Canvas* tempCanvas, int sceneBuildIndex);
    /// The three-picture panel at the bottom of level selection.
    void DisplayMoreAppsThumbBottom(engine::Canvas* tempCanvas);
    static void OpenLink(const std::string& url);
    static void MoreAppsBottomClicked(const std::string& url);
    /// Whether `directory` (relative to the data folder) holds a file of that name; a missing
    /// directory is created and answers false.
    static bool IsFilePresent(const std::string& fileToSearch, const std::string& directory);
    /// Fills xmlContents_Icon from xmlDoc; entries without both links, or with links of another
    /// kind than the row can open, are skipped with a log line.
    void DownloadXmlContents();
    /// Up to three different entry indices, at random (fewer when the list is shorter).
    std::vector<int> GetIconArray() const;

    // Routines.
    engine::Routine DownloadAndDisplayThumb(engine::Ref<MoreAppsCanvas> requester);
    engine::Routine DownloadData();
    engine::Routine IsVersionIncreased();
    engine::Routine DownloadXmlData();
    engine::Routine DownloadSprite(XmlContent xmlContent);
    engine::Routine DownloadAndDisplayThumbBottom();
    engine::Routine DownloadSpriteBottom();

    /// Network requests made by this model in this run (for the journeys' checks).
    int networkRequests = 0;

private:
    bool LoadCachedXml();
    bool ParseXml(const std::string& text, const char* what);
    engine::Routine BuildRow(engine::Ref<MoreAppsCanvas> requester);
    engine::Routine PrefetchPictures(bool* allStored);
    static bool RequesterShowing(const engine::Ref<MoreAppsCanvas>& requester, int buildIndex);
    std::optional<engine::Sprite> DecodePicture(const std::vector<uint8_t>& bytes, const std::string& what) const;

    bool loading_ = false;
    bool networkAsked_ = false;
    bool listChanged_ = false;
    std::optional<std::string> pendingVersion_;
    std::string downloadedXml_;
};

/// A scene's request for the row: its `moreApp` child holds the buttons (its layout arranges them).
class MoreAppsCanvas : public engine::Component {
public:
    engine::Ref<engine::GameObject> moreApp;
    static MoreAppsCanvas* instance() { return instance_.get(); }

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;

private:
    static inline engine::Ref<MoreAppsCanvas> instance_;
};

/// A scene behaviour of the plugin's layout; it does nothing itself.
class MoreApps : public engine::Component {};

}  // namespace TavroPlugin::MoreApps
