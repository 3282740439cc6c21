// Plays a classic shot headless on a copy of the board: the board's own bodies, bars and pockets
// in a PhysicsCopy, the launch the match gives a pull (force for one step, speed capped), run to
// rest. Plain data once made, so a computer opponent, tests and benchmarks can try shots without
// touching the scene, on any thread.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsCopy.h"

class striker;

/// Where the pieces stand: one entry per board piece, in the match's `boardPieces` order.
struct BoardPosition {
    std::vector<engine::Vector2> at;
    std::vector<bool> on; // on the board (not pocketed)
};

class ShotSimulator {
public:
    enum class Kind : char { White, Black, Red };

    /// Takes the board of a running match. Empty (no pieces) when the board is missing parts.
    static ShotSimulator FromBoard(const striker& match);
    /// The pieces of a running match now.
    static BoardPosition PositionOf(const striker& match);

    struct Outcome {
        int white = 0, black = 0, red = 0; // pocketed in this shot
        bool foul = false;                 // the striker fell in
        BoardPosition after;
        engine::Vector2 strikerAt; // where the striker came to rest (or fell in)
        int steps = 0;
        bool capped = false; // still moving at the time cap
    };
    /// The shot from `place` with a pull of `pull` (start minus end of the drag, world units).
    Outcome Simulate(const BoardPosition& from, engine::Vector2 place, engine::Vector2 pull, bool blackSide = false) const;

    /// The launch speed a pull gives, with the cap.
    float LaunchSpeed(engine::Vector2 pull, bool blackSide = false) const;
    /// The pull length that launches at `speed` (the cap's pull for speeds above it).
    float PullFor(float speed, bool blackSide = false) const;
    /// Whether the striker fits at `place` without touching an on-board piece.
    bool PlaceFree(const BoardPosition& p, engine::Vector2 place) const;

    std::vector<Kind> kinds;
    std::vector<engine::Vector2> pockets;
    float pieceRadius = 0.295f, strikerRadius = 0.39f, pocketReach = 0.455f;
    float surfaceHalf = 6.5f;
    float maxLaunchSpeed = 36, strikerMass = 0.6f, forceFactor = 500, sideFactor = 1, dt = 1.f / 60.f;
    /// Time cap of one simulated shot, seconds (a live shot has the same or a longer one).
    float timeCap = 15;

private:
    engine::PhysicsCopy copy_;
    int strikerBody_ = -1;
    std::vector<int> pieceBodies_;
    std::vector<int> pocketBodies_;
};
