// The home screen's classic-match button and its setup panel: six name fields kept in the stored
// names, a two-player and a four-player start, a close button.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

class PlayCarromButton : public engine::Component {
public:
    /// The panel of the home screen now open, if any (one of an unloaded scene counts as absent).
    static PlayCarromButton* instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> panel;
    /// Player count of the match being started: 2 or 4; 0 until one is started.
    int NoOfPlayers = 0;
    /// The six names by position (0-1 two players; 2-5 bottom, right, top, left).
    std::array<std::string, 6> inputText;
    /// The name fields; each object's name carries its position after the first underscore.
    std::vector<engine::Ref<engine::InputField>> inputTextList;
    /// The two-player opponent buttons: a friend, then the computer at easy, medium, hard.
    std::vector<engine::Ref<engine::GameObject>> opponentButtons;
    /// The chosen opponent: "off" (a friend), "easy", "medium" or "hard"; kept in its own key.
    std::string opponent = "off";

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;

    void Openpanel();
    void ClosePanel();
    /// A name field's edit ended: the typed name is kept, a name without letters becomes the
    /// position's default; either way it is saved.
    void UpdateInputText(engine::InputField& field);
    bool CheckEmptyInputField(const engine::InputField& field) const;
    /// Picks the two-player opponent, shows it and stores it. Unknown names are ignored (logged).
    void ChooseOpponent(const std::string& level);
    /// Records the setup and opens the two-player ("Gameplay") or four-player ("Gameplay 1") board.
    void LoadGame(int no);

    /// The position a field's object name gives ("Name_3" is 3), or -1.
    static int PositionOf(const std::string& objectName);

private:
    void ShowOpponent();
    static inline engine::Ref<PlayCarromButton> instance_;
};
