// Plays one trick-shot attempt the way a player does: the board scene is loaded for a level,
// the pointer goes down on the screen, drags by the shot's world vector and lets go in a given
// frame; then the frames run until the coin is judged, the board reloads, or a frame cap.
// Shared by the level solver, the replay and flow tests and the level benchmarks, so that all
// of them play the shipped levels through the same path.
#pragma once
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/Harness.h"
#include "game/hub/HomeSceneScript.h"
#include "game/trickshot/Coin.h"
#include "game/trickshot/GameManager.h"
#include "game/trickshot/Hoop.h"
#include "game/trickshot/SceneSearch.h"
#include "game/trickshot/Target.h"

namespace levelplay {

/// Board scene's build index.
inline constexpr int kBoardScene = 2;
/// Frames of pointer movement between press and release.
inline constexpr int kDragFrames = 4;
/// The earliest release frame: after the hoop and portal set-up of the first 0.2 s.
inline constexpr int kFirstReleaseFrame = 20;
/// Frames after the release before an attempt counts as stuck.
inline constexpr int kMaxShotFrames = 1200;

struct Shot {
    /// The drag in world units (pointer's end minus its start); the striker flies opposite.
    engine::Vector2 drag;
    /// Frame of the board scene (its first frame is 1) in which the pointer is released.
    int releaseFrame = kFirstReleaseFrame;
};

struct Outcome {
    /// 0..3; 0 also for an attempt that reloaded the board, lost the coin or got stuck.
    int stars = 0;
    /// The coin was judged on a ring (the result popup will follow).
    bool judged = false;
    bool stuck = false;
    /// Frames run after the release until the outcome was known.
    int frames = 0;
    /// Where the coin last was (its resting place when judged or reloaded), and the
    /// distance from there to the target's centre; infinity when the coin was lost.
    engine::Vector2 coinPos;
    float distance = std::numeric_limits<float>::infinity();
    /// Hoops the striker had not passed when the attempt ended.
    int hoopsMissed = 0;
};

/// The hub is made by the home scene; entering the trick-shot mode builds the score table.
inline bool EnterTrickShot(engine::testing::Harness& h) {
    h.Step();
    Carrom::HomeSceneScript* hub = Carrom::HomeSceneScript::Instance();
    if (!hub) return false;
    hub->AddLevelsScore();
    return true;
}

inline Carrom::Coin* FindCoin() {
    engine::GameObject* g = engine::GameObject::FindWithTag("Player");
    return g ? g->GetComponent<Carrom::Coin>() : nullptr;
}

/// Asks for the board of `level` and runs the frame that loads it; the next frame is its first.
inline void LoadBoard(engine::testing::Harness& h, int level) {
    Carrom::GameManager::levelNumber = level;
    engine::SceneManager::LoadScene(kBoardScene);
    h.Step();
}

/// Stars for a coin resting at p, by the rings the coin itself tests (inner first).
inline int StarsAt(const Carrom::Coin& coin, engine::Vector2 p) {
    if (coin.innerHit && coin.innerHit->OverlapPoint(p)) return 3;
    if (coin.middleHit && coin.middleHit->OverlapPoint(p)) return 2;
    if (coin.outerHit && coin.outerHit->OverlapPoint(p)) return 1;
    return 0;
}

/// Loads the level's board and plays the shot. The harness must already be past EnterTrickShot.
inline Outcome Play(engine::testing::Harness& h, int level, const Shot& shot, int maxShotFrames = kMaxShotFrames) {
    LoadBoard(h, level);
    Outcome out;
    // Press at frame releaseFrame - kDragFrames - 1, so the release lands in releaseFrame.
    int before = std::max(0, shot.releaseFrame - kDragFrames - 2);
    h.Step(before);

    engine::Ref<Carrom::Coin> coin = FindCoin();
    const engine::Scene* board = engine::SceneManager::GetActiveScene();
    const int hoops = static_cast<int>(Carrom::FindObjectsOfType<Carrom::Hoop>().size());
    int passed = 0;
    engine::Vector2 target;
    if (engine::GameObject* t = engine::GameObject::Find("Target")) target = t->transform().position().xy();
    // Start half a drag below the centre so both ends stay well inside the screen.
    engine::Vector3 from{-shot.drag.x / 2, -shot.drag.y / 2, 0};
    engine::Vector3 to{shot.drag.x / 2, shot.drag.y / 2, 0};
    h.DragWorld(from, to, kDragFrames);

    for (int f = 0; f < maxShotFrames; ++f) {
        Carrom::Coin* c = coin.get();
        if (c) passed = std::max(passed, Carrom::Hoop::hoopCount);
        out.hoopsMissed = std::max(0, hoops - passed);
        if (!c) {
            // The board reloaded (the coin rested off the target, or the striker never reached
            // it), or the coin was destroyed; both are a miss. A coin lost to a destroyer wall
            // leaves no new coin behind and is as far from the target as it gets.
            if (engine::SceneManager::GetActiveScene() == board && !engine::SceneManager::HasPendingLoad())
                out.distance = std::numeric_limits<float>::infinity();
            out.frames = f;
            return out;
        }
        out.coinPos = c->transform().position().xy();
        out.distance = (out.coinPos - target).magnitude();
        if (c->goal) {
            out.judged = true;
            out.stars = StarsAt(*c, out.coinPos);
            out.frames = f;
            return out;
        }
        h.Step();
    }
    out.stuck = true;
    out.frames = maxShotFrames;
    return out;
}

} // namespace levelplay
