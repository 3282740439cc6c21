// The computer opponent of the two-player match: picks a place on its baseline and a pull, the two
// things a person gives the board. Candidates come from geometry (a ghost-ball aim for each own
// coin and the queen into each pocket, straight, off a side bar and as cuts, from places along
// the baseline, at a few powers); each is played out headless with ShotSimulator and scored with
// the match's own rules. The strength sets how many are tried and how steady the hand is.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/classic/MatchRules.h"
#include "game/classic/ShotSimulator.h"

enum class ComputerLevel { Off, Easy, Medium, Hard };

/// "off", "easy", "medium", "hard"; anything else reads as Off.
ComputerLevel ComputerLevelFromName(std::string_view name, bool* known = nullptr);
const char* ComputerLevelName(ComputerLevel level);

/// What the computer needs to know of the turn besides the pieces.
struct TurnView {
    BoardPosition position;
    bool blackSide = true;
    /// The baseline: y of the striker's centre and the slider's range of x.
    float baseY = 0, minX = -2, maxX = 2;
    classic::Counts before; // pieces off the board before the shot
    bool queenCovered = false;
};

struct ComputerShot {
    float place = 0;         // x on the baseline (the slider's value)
    engine::Vector2 pull;    // start minus end of the drag
    float score = 0;
    bool safe = false;       // nothing promised to score: the best leave
    int tried = 0;           // candidates simulated
};

class ComputerPlayer {
public:
    ComputerPlayer(ComputerLevel level, std::uint32_t seed);

    ComputerLevel level() const { return level_; }
    /// The shot for this turn: always a legal place (free, on the baseline) and a pull that
    /// shoots (above the shot threshold, within the cap). Deterministic for a seed and a history.
    ComputerShot Choose(const ShotSimulator& sim, const TurnView& turn);

    // The same decision spread over frames: Begin lists the candidates, Step plays up to `n` of
    // them (true when all are played), Finish adds the hand's wobble. However the steps are cut,
    // the shot is the one Choose gives. `sim` must outlive the decision.
    void Begin(const ShotSimulator& sim, const TurnView& turn);
    bool Step(int n);
    ComputerShot Finish();
    bool thinking() const { return sim_ != nullptr; }

    /// How many candidates the level simulates at most, and the hand's spread.
    struct Skill {
        int places;
        int maxCandidates;
        bool rebounds;
        float aimNoiseDeg, powerNoise;
    };
    static Skill SkillOf(ComputerLevel level);
    /// Scales the search width (benchmarks keep round robins short with it); 1 in the game.
    float widthScale = 1;

    /// Score of a simulated outcome for the side (own pieces and the queen up; fouls, opponent's
    /// coins and a lost match down; the leave judged).
    static float Score(const ShotSimulator& sim, const TurnView& turn, const ShotSimulator::Outcome& o);

private:
    struct Candidate {
        float place;
        engine::Vector2 dir;
        float speed;
        float prior;
    };
    ComputerLevel level_;
    std::mt19937 rng_;
    const ShotSimulator* sim_ = nullptr;
    TurnView turn_;
    std::vector<Candidate> cands_;
    size_t next_ = 0;
    ComputerShot best_;
};
