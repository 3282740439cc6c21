// Plays the computer's side of a two-player match through the board's own controls, at a pace a
// person can follow: a short think, the placement striker slides along its slider to the chosen
// place, the aim circle and dotted guide grow with the pull, then the shot (about 1.7 s). It waits
// while the exit popup is open; the player's input never reaches the board on its turn.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/classic/ComputerPlayer.h"
#include "game/classic/ShotSimulator.h"

class ComputerOpponent : public engine::Component {
public:
    enum class Stage { Idle, Think, Slide, Aim, Hold };

    // Pace of a turn, seconds. The think lasts at least kThink and longer when the search needs
    // it; the search takes at most kBudgetMs of each frame so the board keeps drawing.
    static constexpr float kThink = 0.35f, kSlide = 0.55f, kAim = 0.6f, kHold = 0.2f;
    static constexpr double kBudgetMs = 6;

    void Setup(ComputerLevel level, std::uint32_t seed);
    void Update() override;

    Stage stage() const { return stage_; }
    ComputerLevel level() const { return player_ ? player_->level() : ComputerLevel::Off; }
    /// The shot chosen for the turn under way.
    const ComputerShot& chosen() const { return chosen_; }
    /// Turns played and presses the board refused (a blocked place).
    int turns = 0, refused = 0;

private:
    void BeginDecision();
    std::unique_ptr<ComputerPlayer> player_;
    ShotSimulator sim_;
    Stage stage_ = Stage::Idle;
    float t_ = 0, slideFrom_ = 0;
    bool stuckWarned_ = false;
    ComputerShot chosen_;
};
