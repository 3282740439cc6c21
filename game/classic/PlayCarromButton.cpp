/*
 * Runs the home screen's match setup: player names and an opponent level come from the
 * preferences, are edited in a panel and go to the board scene through the shared MatchSetup
 * record. Start fills the names in memory and connects the fields' end-of-edit events to
 * UpdateInputText, which writes a name to memory and to the store. Openpanel copies memory into
 * the fields, then ShowOpponent replaces the second one when the computer is chosen. LoadGame
 * closes a pending edit, fills the record and only then loads the scene, because the board reads
 * the record when it starts.
 */
#include "game/classic/PlayCarromButton.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/audio/SFXManager.h"
#include "game/classic/MatchSetup.h"
#include "game/services/InitFlurry.h"

ENGINE_REGISTER_COMPONENT(PlayCarromButton);

void PlayCarromButton::Read(engine::PropertyReader& r) {
    r.Ref("panel", panel);
    r.RefList("inputTextList", inputTextList);
    // Optional, so a scene without an opponent choice can still be read; ShowOpponent then has no
    // button to repaint.
    if (r.Has("opponentButtons")) r.RefList("opponentButtons", opponentButtons);
    std::vector<std::string> initial = r.Strings("inputText");
    for (size_t i = 0; i < inputText.size(); ++i)
        inputText[i] = i < initial.size() ? initial[i] : MatchSetup::DefaultName(static_cast<int>(i));
}

void PlayCarromButton::Awake() {
    // The first one awake keeps the slot; a later one takes it only once the reference has become
    // empty.
    if (!instance_) instance_ = this;
}

void PlayCarromButton::Start() {
    if (engine::Prefs::HasKey(MatchSetup::kKey)) {
        inputText = MatchSetup::Split(engine::Prefs::GetString(MatchSetup::kKey));
    } else {
        engine::Prefs::SetString(MatchSetup::kKey, MatchSetup::kDefaultText);
    }
    for (auto& ref : inputTextList) {
        engine::InputField* field = ref.get();
        if (!field) continue;
        if (PositionOf(field->gameObject().name()) < 0)
            spdlog::warn("name field '{}' has no position 0-5 after its first underscore; its edits are ignored",
                         field->gameObject().name());
        // The listener captures references it can test, not raw pointers, so an edit that ends
        // after the field or this component is gone does nothing.
        engine::Ref<engine::InputField> weak(field);
        engine::Ref<PlayCarromButton> self(this);
        field->onEndEdit.AddListener([self, weak](const std::string&) {
            if (self && weak) self->UpdateInputText(*weak);
        });
    }
    opponent = MatchSetup::LoadComputer();
    if (panel) panel->SetActive(false);
}

void PlayCarromButton::Openpanel() {
    Carrom::InitFlurry::LogFlurry("Mode", "Action", "Carrom");
    if (auto* sfx = Carrom::SFXManager::Instance()) sfx->PlaySound("PlayButton");
    if (panel) panel->SetActive(true);
    // Fields are paired with names by list order here, while UpdateInputText goes by the object's
    // name, so the list has to hold the fields in position order.
    for (size_t i = 0; i < inputTextList.size() && i < inputText.size(); ++i)
        if (inputTextList[i]) inputTextList[i]->SetTextWithoutNotify(inputText[i]);
    ShowOpponent();
}

void PlayCarromButton::ShowOpponent() {
    // Same order as opponentButtons: button 0 is lit for "off" and button 3 for "hard".
    static constexpr const char* kLevels[] = {"off", "easy", "medium", "hard"};
    for (size_t i = 0; i < opponentButtons.size() && i < 4; ++i) {
        engine::GameObject* b = opponentButtons[i].get();
        auto* image = b ? b->GetComponent<engine::Image>() : nullptr;
        if (!image) continue;
        // The chosen one stands out in orange; the others stay blue.
        image->SetSprite(opponent == kLevels[i] ? "Sprites/UI/button_orange" : "Sprites/UI/button_blue");
    }
    // Against the computer the black field names it and cannot be edited; the stored name stays.
    if (inputTextList.size() > 1 && inputTextList[1]) {
        engine::InputField* black = inputTextList[1].get();
        const bool computer = opponent != "off";
        // Focus is dropped first, so the field is not still being edited when it is locked and
        // shows the label.
        if (computer && engine::InputField::focused() == black) engine::InputField::ClearFocus();
        black->SetInteractable(!computer);
        black->SetTextWithoutNotify(computer ? "Computer" : inputText[1]);
    }
}

void PlayCarromButton::ChooseOpponent(const std::string& level) {
    // Tested before anything changes, so an unknown level leaves the shown and the stored choice
    // as they were.
    if (level != "off" && level != "easy" && level != "medium" && level != "hard") {
        spdlog::warn("unknown opponent '{}' (expected off, easy, medium or hard)", level);
        return;
    }
    if (auto* sfx = Carrom::SFXManager::Instance()) sfx->PlaySound("PlayButton");
    opponent = level;
    MatchSetup::SaveComputer(level);
    ShowOpponent();
}

void PlayCarromButton::ClosePanel() {
    if (engine::InputField::focused()) engine::InputField::ClearFocus();
    if (panel) panel->SetActive(false);
}

int PlayCarromButton::PositionOf(const std::string& objectName) {
    size_t us = objectName.find('_');
    if (us == std::string::npos) return -1;
    size_t end = objectName.find('_', us + 1);
    // The piece between the first underscore and the next one, or the end, must be a whole number
    // from 0 to 5. "Name_3" and "Name_3_b" give 3; "Name_3b" stops at the letter and "Name_12" is
    // out of range, so both give -1.
    std::string_view piece(objectName.data() + us + 1, (end == std::string::npos ? objectName.size() : end) - us - 1);
    int pos = -1;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), pos);
    if (ec != std::errc() || p != piece.data() + piece.size() || piece.empty() || pos < 0 || pos > 5) return -1;
    return pos;
}

bool PlayCarromButton::CheckEmptyInputField(const engine::InputField& field) const {
    return MatchSetup::HasNoLetter(field.text());
}

void PlayCarromButton::UpdateInputText(engine::InputField& field) {
    const int pos = PositionOf(field.gameObject().name());
    if (pos < 0) {
        spdlog::warn("name field '{}' has no position 0-5; the name is not kept", field.gameObject().name());
        return;
    }
    std::string name;
    // A text such as "123" has no letter, so at position 4 it is replaced by "Player 3".
    if (CheckEmptyInputField(field)) {
        name = MatchSetup::DefaultName(pos);
    } else {
        // A comma would split the stored list.
        for (char c : field.text())
            if (c != ',') name += c;
    }
    inputText[pos] = name;
    // The stored list is read again and one entry replaced, so the other five are saved as they
    // were stored, not as this panel holds them.
    std::array<std::string, 6> stored = MatchSetup::Load();
    stored[pos] = name;
    MatchSetup::Save(stored);
    field.SetTextWithoutNotify(name);
}

void PlayCarromButton::LoadGame(int no) {
    if (auto* sfx = Carrom::SFXManager::Instance()) {
        sfx->ChangeBgMusic("CarromClip");
        sfx->PlaySound("PlayButton");
    }
    // A field still being edited keeps what was typed.
    if (engine::InputField* f = engine::InputField::focused()) f->DeactivateInputField();
    NoOfPlayers = no;
    MatchSetup& setup = MatchSetup::Current();
    setup.noOfPlayers = no;
    // Copied after the focused field was closed, so an edit ended by that is already in inputText.
    setup.names = inputText;
    setup.namesSet = true;
    // A four-player match has no computer side, whatever level is chosen; the stored choice is not
    // touched.
    setup.computer = no == 2 ? opponent : "off";
    engine::SceneManager::LoadScene(no == 4 ? "Gameplay 1" : "Gameplay");
}
