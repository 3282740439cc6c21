// The setup panel on the home screen and the stored names: first run, editing through the real
// fields, names without letters, commas, damaged stored names, and the two starts.
#include "ClassicFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "game/classic/PlayCarromButton.h"

namespace classictest {

namespace {
const char* kPanel = "/ClassicCanvas/ClassicPanel/Panel/";
}

class SetupTest : public ClassicTest {
protected:
    // Every test reaches the fields through this, starting from the home screen with the panel
    // closed. The tap gets one frame to take effect before the panel is looked for.
    void OpenPanel() {
        ASSERT_TRUE(h->TapObject("/ClassicCanvas/ClassicButton"));
        h->Step();
        ASSERT_TRUE(Board::Shown("/ClassicCanvas/ClassicPanel"));
    }
    /// Taps a name field, clears it, types `text` and ends the edit with Return.
    void Type(int position, const std::string& text) {
        const std::string path = std::string(kPanel) + "Name_" + std::to_string(position);
        ASSERT_TRUE(h->TapObject(path));
        auto* field = Board::Any(path)->GetComponent<engine::InputField>();
        ASSERT_TRUE(field->isFocused());
        // The field is emptied first, so the typed characters become the whole name and are not
        // added to the one already there.
        field->SetTextWithoutNotify("");
        engine::Input::Text(text);
        h->Step();
        // Press and release fall in separate frames, so the press is seen for a full frame. The
        // release leaves the key up again for the next call, as several tests type more than once.
        engine::Input::KeyDown(engine::KeyCode::Return);
        h->Step();
        engine::Input::KeyUp(engine::KeyCode::Return);
        h->Step();
    }
    std::string FieldText(int position) {
        return Board::Any(std::string(kPanel) + "Name_" + std::to_string(position))->GetComponent<engine::InputField>()->text();
    }
    // All six names live in one comma-separated preference. The place in that list is the number
    // in the field's object name, so the third entry belongs to Name_2.
    std::string Stored() { return engine::Prefs::GetString("PlayersName"); }
};

TEST_F(SetupTest, FirstRunStoresTheDefaultAndThePanelShowsIt) {
    // The blank before Player 3 is part of the stored text. It is not trimmed on the way to the
    // panel, which is why field 4 is expected to show it as well.
    EXPECT_EQ(Stored(), "Player 1,Player 2,Player 1,Player 2, Player 3,Player 4");
    EXPECT_FALSE(Board::Shown("/ClassicCanvas/ClassicPanel"));
    engine::Services::ClearCalls();
    OpenPanel();
    EXPECT_TRUE(HasEvent("Mode", "Carrom"));
    EXPECT_GE(Played("PlayButton"), 1);
    EXPECT_EQ(FieldText(4), " Player 3");
    EXPECT_EQ(FieldText(5), "Player 4");
    ASSERT_TRUE(h->TapObject(std::string(kPanel) + "CloseButton"));
    h->Step();
    EXPECT_FALSE(Board::Shown("/ClassicCanvas/ClassicPanel"));
}

TEST_F(SetupTest, EditedNamesAreKeptAndNamesWithoutLettersGetTheDefault) {
    OpenPanel();
    // The rows run in order on one stored list, so later rows meet the names kept by earlier ones.
    // A rejected name falls back to the default of its own position: "123" at 2 becomes Player 1,
    // while blanks at 5 become Player 4.
    struct Row {
        int position;
        const char* typed;
        const char* kept;
    } rows[] = {
        {4, "Meera", "Meera"},
        {2, "123", "Player 1"},
        {2, "", "Player 1"},
        {5, "  ", "Player 4"},
        {0, "!?-_", "Player 1"},
        {1, "मीरा", "मीरा"},
        {3, "علي", "علي"},
        {0, "李娜", "李娜"},
        {5, "Ann, Bo", "Ann Bo"}, // a comma would split the stored list
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        const std::array<std::string, 6> before = MatchSetup::Split(Stored());
        Type(r.position, r.typed);
        EXPECT_EQ(FieldText(r.position), r.kept);
        std::array<std::string, 6> after = MatchSetup::Split(Stored());
        // The other five names must equal what was stored just before this edit, so a write that
        // shifts or resets a neighbour fails here.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i], i == r.position ? std::string(r.kept) : before[i]) << i;
    }
    // The next home screen shows the kept names.
    ASSERT_TRUE(h->Restart());
    h->Step();
    OpenPanel();
    EXPECT_EQ(FieldText(4), "Meera");
    EXPECT_EQ(FieldText(1), "मीरा");
}

// Reading always yields six names. Missing ones are filled by position, so "A,B,C" gets Player 2,
// Player 3 and Player 4 at places 3 to 5, and entries past the sixth, such as G and H, are
// dropped.
TEST_F(SetupTest, DamagedStoredNamesAreReadAsSixAndRepairedOnTheNextEdit) {
    struct Row {
        const char* stored;
        std::array<const char*, 6> read;
    } rows[] = {
        {"A,B,C", {"A", "B", "C", "Player 2", "Player 3", "Player 4"}},
        {"", {"", "Player 2", "Player 1", "Player 2", "Player 3", "Player 4"}},
        {"A,B,C,D,E,F,G,H", {"A", "B", "C", "D", "E", "F"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored);
        auto got = MatchSetup::Split(r.stored);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], r.read[i]) << i;
    }
    engine::Prefs::SetString("PlayersName", "A,B,C");
    ASSERT_TRUE(h->Restart());
    h->Step();
    OpenPanel();
    EXPECT_EQ(FieldText(2), "C");
    EXPECT_EQ(FieldText(3), "Player 2");
    // Editing one field writes back the whole list of six, so the three names that were only
    // filled in on reading are now stored too.
    Type(0, "Zed");
    EXPECT_EQ(Stored(), "Zed,B,C,Player 2,Player 3,Player 4");
    // The number is taken from between the first underscore and the next one or the end of the
    // name; the word in front does not matter.
    EXPECT_EQ(PlayCarromButton::PositionOf("Name_3"), 3);
    EXPECT_EQ(PlayCarromButton::PositionOf("Field_5_x"), 5);
    // The result is -1 when the number is missing, lies outside 0 to 5, or has other characters
    // attached.
    for (const char* bad : {"Name", "Name_", "Name_6", "Name_-1", "Name_2a"}) EXPECT_EQ(PlayCarromButton::PositionOf(bad), -1) << bad;
}

TEST_F(SetupTest, TheStartsOpenTheirBoardsWithTheTypedNames) {
    struct Row {
        int players;
        const char* start;
        const char* scene;
    } rows[] = {{2, "TwoPlayerStart", "Gameplay"}, {4, "FourPlayerStart", "Gameplay 1"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.players);
        engine::SceneManager::LoadScene("HomeScene");
        h->Step(3);
        OpenPanel();
        // The first two stored names belong to the two-player board and the other four to the
        // four-player board. Position 5 therefore turns up as entry 3 of that board's name list (5
        // - 2), while position 1 stays entry 1.
        Type(r.players == 2 ? 1 : 5, "Zoe");
        engine::Audio::ClearLog();
        ASSERT_TRUE(h->TapObject(std::string(kPanel) + r.start));
        h->Step(3);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), r.scene);
        EXPECT_GE(Played("CarromClip"), 1) << "the match music";
        ASSERT_NE(b.match(), nullptr);
        EXPECT_EQ(b.match()->currPlayerCount, r.players);
        EXPECT_EQ(b.match()->playerNameList[r.players == 2 ? 1 : 3]->text(), "Zoe");
    }
}

} // namespace classictest
