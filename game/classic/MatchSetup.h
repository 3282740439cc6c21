// What the setup panel hands to the match: the player count and the six names by position.
// A plain record that outlives the home screen (its panel is gone when the board starts); a board
// opened directly uses its own player count and the stored names.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct MatchSetup {
    /// 0 until a match is started from the panel.
    int noOfPlayers = 0;
    /// Positions 0-1: the two-player names; 2-5: bottom, right, top, left of a four-player match.
    std::array<std::string, 6> names;
    /// Whether `names` has been filled (from the panel or from the stored names).
    bool namesSet = false;
    /// The two-player match against the computer: "off", "easy", "medium" or "hard".
    std::string computer = "off";
    /// Seed of the computer's choices (0: a fresh one per match).
    std::uint32_t computerSeed = 0;

    static MatchSetup& Current();
    /// Forgets the record, as a new process would.
    static void Reset();

    /// The stored key of the names and its first-run text (the fifth entry starts with a space).
    static constexpr const char* kKey = "PlayersName";
    /// The stored key of the opponent choice ("off", "easy", "medium", "hard").
    static constexpr const char* kComputerKey = "VsComputer";
    /// The stored opponent choice; a missing or unknown value reads as "off" (logged when unknown).
    static std::string LoadComputer();
    static void SaveComputer(const std::string& level);
    static constexpr const char* kDefaultText = "Player 1,Player 2,Player 1,Player 2, Player 3,Player 4";

    /// "Player 1", "Player 2" for positions 0 and 1; "Player 1" .. "Player 4" for 2 to 5.
    static std::string DefaultName(int position);
    /// Exactly six names from a stored text: missing entries get the position default, extras are
    /// dropped.
    static std::array<std::string, 6> Split(std::string_view stored);
    /// The six names joined by ","; a comma inside a name is dropped so it cannot shift the others.
    static std::string Join(const std::array<std::string, 6>& names);
    /// The stored names (the first-run text when the key is missing or unreadable).
    static std::array<std::string, 6> Load();
    static void Save(const std::array<std::string, 6>& names);
    /// True when the text holds no letter of any script: digits, spaces, punctuation, symbols,
    /// marks alone and the empty text do not make a name.
    static bool HasNoLetter(std::string_view utf8);
};
