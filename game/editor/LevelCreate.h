// The level editor scene's controller. It owns the level root (the board being edited: the four
// fixed objects board, striker, coin and target, then what the author added), the palette, the
// navigation through the saved levels, the text fields of the overlay, the switch between edit
// and test mode, and the saved-levels store with its server requests (upload, load, delete).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Json.h"
#include "game/editor/CarromObjectEntry.h"
#include "game/editor/LevelStore.h"

namespace engine {
class HttpRequest;
class InputField;
class Prefab;
class Text;
} // namespace engine

namespace Carrom {

class ObstacleBehaviourPanel;

class LevelCreate : public engine::Component {
public:
    static LevelCreate* LC() { return lc.get(); }

    /// Stored-settings keys of the store.
    static constexpr const char* JSON_STRING = "JSON_STRING";
    static constexpr const char* LEVEL_NO = "LEVEL_NO";
    /// Names of the level root's first four children, in order.
    static const std::vector<std::string>& FixedNames();

    engine::Ref<ObstacleBehaviourPanel> BehaviourPanel;
    engine::Ref<engine::GameObject> LevelObject;
    /// The test-shot drag surface.
    engine::Ref<engine::GameObject> Drag;
    engine::Ref<engine::GameObject> LoadJsonPanel;
    engine::Ref<engine::GameObject> UploadPanel;
    /// Shown in edit mode only: the palette and the buttons that change the board.
    engine::Ref<engine::GameObject> EditControls;
    /// Shown in test mode only.
    engine::Ref<engine::GameObject> TestControls;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::InputField> input;
    std::vector<CarromObjectEntry> carromObjectsEntries;
    /// Where the overlay's fields are drawn: the screen rectangles of these UI elements.
    engine::Ref<engine::GameObject> startLevelSlot, endLevelSlot, levelNoSlot, jsonNameSlot, userNameSlot;

    // The overlay's fields. They outlive a reload of the scene, so what the author typed stays.
    std::string& startLevel = Typed().startLevel;
    std::string& endLevel = Typed().endLevel;
    std::string& levelNo = Typed().levelNo;
    std::string& jsonName = Typed().jsonName;
    std::string& stringToEdit = Typed().stringToEdit;

    /// Number of the stored level on the board; 0 for a new level.
    int sLevelNo = 0;
    /// The level number navigation stands on.
    int navigateCounter = 0;
    /// The store as last parsed; null when nothing is stored.
    engine::Json levelArray = engine::Json::object();
    std::string jsonStringFormat;
    bool uploaded = false;
    bool selectJSON = false;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;

    // Board and palette.
    std::shared_ptr<const engine::Prefab> GetCarromObjectTemplate(const std::string& name) const;
    /// Puts stored level `no` on the board.
    void InstantiateLevel(int no);
    /// Puts a level's entries on the board: the fixed objects by name, the rest from the palette.
    void InstantiateLevel(const engine::Json& level);
    /// Adds a palette object to the board; nullptr when the palette has no such name.
    engine::GameObject* AddFromPalette(const std::string& name);

    // Navigation.
    void NavigateLevels(const std::string& str);
    void GO();
    void SetLevelText(int i);
    static int ParseToNo(const std::string& str);
    void JSONParse();

    // Scene.
    /// Starts a new level: reloads the editor scene.
    void Reset();
    void Back();
    void ResetStriker();
    /// Test mode on: the board is kept aside, obstacles start, portals find their partners.
    void SetActiveDrag();
    /// Test mode on or off; off puts the board back as it was when the test began.
    void SetActiveDrag(bool flag);
    bool TestMode() const { return testMode_; }

    // Store.
    void Save();
    /// Saves the board as level `node` (replace) or as a new level (-1).
    void SaveJson(int node);
    /// The board as level entries, or nothing (with the reason) when a fixed object is missing.
    std::optional<std::vector<LevelStore::Entry>> BoardEntries(std::string* why = nullptr) const;
    void ClearData();
    /// Opens the saved levels in the trick-shot board, starting with the one being edited.
    void PlaySavedLevels();

    // Server.
    void FinalUpload();
    void CloseFinalUpload();
    void UploadJson();
    void SelectJSON();
    void CloseLoadJson();
    void ChangeJSONName();
    void LoadJSONParse();
    void DeleteFile();

    /// The level server's base address, ".../boardgames/carrom/".
    static std::string BaseUri();
    /// Where the last backup of the store was written (empty when none yet).
    const std::string& lastBackup() const { return lastBackup_; }
    /// Shows one of the bottom band's panels (palette, behaviour panel, load, upload), hiding the others.
    void ShowBottom(engine::GameObject* which);
    engine::GameObject* palette() const { return palette_.get(); }
    /// Says a result to the author (a toast) and the log.
    static void Tell(const std::string& message, bool error = false);
    /// Forgets what was typed into the overlay (a new process).
    static void ForgetTyped() { Typed() = TypedFields{}; }

private:
    struct TypedFields {
        std::string startLevel = "1";
        std::string endLevel = "1";
        std::string levelNo = "1";
        std::string jsonName;
        std::string stringToEdit;
    };
    static TypedFields& Typed();

    /// Writes the store aside in the data folder before it is replaced; false when that failed.
    bool BackupStore(const std::string& why);
    void StoreText(const std::string& text);
    void ShowLevel(int number);
    void UpdateLevelText();
    void FitCamera();
    void RestoreSnapshot();
    engine::GameObject* FixedObject(size_t i) const;
    engine::GameObject* EnsureFixed(size_t i);
    void PlaceFrom(engine::GameObject& obj, const engine::Json* entry) const;
    void FinishUpload(engine::HttpRequest& req);
    void FinishLoad(engine::HttpRequest& req, const std::string& name);
    void FinishDelete(engine::HttpRequest& req, const std::string& name);

    static inline engine::Ref<LevelCreate> lc;
    bool testMode_ = false;
    float baseOrthographicSize_ = 13.1f;
    std::optional<std::vector<LevelStore::Entry>> snapshot_;
    std::string lastBackup_;
    std::shared_ptr<engine::HttpRequest> upload_, load_, delete_;
    engine::Ref<engine::GameObject> palette_;
};

} // namespace Carrom
