/*
 * Plays one carrom shot on a private copy of the board's physics and reports what fell. FromBoard
 * reads the live match once and keeps its bodies, fixed shapes and launch numbers; after that
 * Simulate, LaunchSpeed, PullFor and PlaceFree work from this data alone. A BoardPosition,
 * pieceBodies_ and kinds share one index order, and Simulate relies on it to match poses, bodies
 * and colours.
 */
#include "game/classic/ShotSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/classic/striker.h"

using engine::Vector2;

namespace {
// The circle's radius times the larger axis scale: radius 0.5 at scale (0.6, -0.8) gives 0.4. The
// fallback is returned when there is no object or no circle.
float RadiusOf(engine::GameObject* g, float fallback) {
    auto* c = g ? g->GetComponent<engine::CircleCollider2D>() : nullptr;
    if (!c) return fallback;
    const engine::Vector3 s = g->transform().lossyScale();
    return c->radius() * std::max(std::abs(s.x), std::abs(s.y));
}
} // namespace

ShotSimulator ShotSimulator::FromBoard(const striker& m) {
    ShotSimulator s;
    striker& match = const_cast<striker&>(m);
    auto* rb = match.GetComponent<engine::Rigidbody2D>();
    // strikerBody_ stays -1 here, which makes Simulate return the starting position with no steps
    // run.
    if (!rb) return s;
    s.strikerBody_ = s.copy_.AddBody(*rb);
    s.strikerMass = rb->mass();
    s.strikerRadius = RadiusOf(&match.gameObject(), s.strikerRadius);
    for (auto& p : match.boardPieces) {
        if (!p) continue;
        auto* body = p->GetComponent<engine::Rigidbody2D>();
        // PositionOf leaves out the same pieces; if the two tests differed, the indices of
        // positions and bodies would shift against each other.
        if (!body) continue;
        s.pieceBodies_.push_back(s.copy_.AddBody(*body));
        s.kinds.push_back(p->CompareTag("white") ? Kind::White : p->CompareTag("black") ? Kind::Black : Kind::Red);
    }
    if (!s.pieceBodies_.empty()) s.pieceRadius = RadiusOf(match.boardPieces.front().get(), s.pieceRadius);
    for (auto& b : match.bars)
        if (b)
            for (auto* c : b->GetComponents<engine::Collider2D>()) s.copy_.AddFixed(*c);
    float pocketR = 0.16f;
    for (auto* g : engine::GameObject::FindGameObjectsWithTag("pocket")) {
        auto* c = g->GetComponent<engine::Collider2D>();
        if (!c) continue;
        s.pocketBodies_.push_back(s.copy_.AddFixed(*c));
        s.pockets.push_back({g->transform().position().x, g->transform().position().y});
        pocketR = RadiusOf(g, pocketR);
    }
    // With the default sizes this is 0.16 + 0.295 = 0.455.
    s.pocketReach = pocketR + s.pieceRadius;
    s.surfaceHalf = match.surfaceHalf;
    s.maxLaunchSpeed = match.maxLaunchSpeed;
    s.forceFactor = striker::kForceFactor;
    // In a two-player match the factor is 1, so the blackSide argument changes nothing there.
    s.sideFactor = match.currPlayerCount != 2 ? striker::kSideFactor : 1.f;
    s.dt = engine::Time::fixedDeltaTime();
    s.timeCap = match.shotTimeCap;
    return s;
}

BoardPosition ShotSimulator::PositionOf(const striker& m) {
    BoardPosition p;
    for (auto& g : m.boardPieces) {
        if (!g || !g->GetComponent<engine::Rigidbody2D>()) continue;
        p.at.push_back({g->transform().position().x, g->transform().position().y});
        p.on.push_back(g->activeInHierarchy());
    }
    return p;
}

float ShotSimulator::LaunchSpeed(Vector2 pull, bool blackSide) const {
    // A force held for one step gives a speed of F·dt/m. With the default numbers a pull of 1
    // gives 500 / 60 / 0.6, about 13.9, and the cap of 36 is reached at a pull of 2.592.
    const float f = pull.magnitude() * forceFactor * (blackSide ? sideFactor : 1.f);
    return std::min(f * dt / strikerMass, maxLaunchSpeed);
}

float ShotSimulator::PullFor(float speed, bool blackSide) const {
    // Capped first, so the inverse of LaunchSpeed stays within its range: 36 and anything above it
    // both give 2.592 with the defaults.
    speed = std::min(speed, maxLaunchSpeed);
    return speed * strikerMass / (dt * forceFactor * (blackSide ? sideFactor : 1.f));
}

bool ShotSimulator::PlaceFree(const BoardPosition& p, Vector2 place) const {
    const float reach = strikerRadius + pieceRadius;
    // Pieces off the board are ignored, and a distance exactly equal to the two radii still counts
    // as free. Bars are not tested here.
    for (size_t i = 0; i < p.at.size(); ++i)
        if (p.on[i] && Vector2::Distance(p.at[i], place) < reach) return false;
    return true;
}

ShotSimulator::Outcome ShotSimulator::Simulate(const BoardPosition& from, Vector2 place, Vector2 pull, bool blackSide) const {
    Outcome out;
    out.after = from;
    if (strikerBody_ < 0) return out;
    // The copy is plain data; this run's starting pose is written into a scratch copy of it.
    engine::PhysicsCopy copy = copy_;
    copy.body(strikerBody_).position = place;
    copy.body(strikerBody_).angle = 0;
    for (size_t i = 0; i < pieceBodies_.size() && i < from.at.size(); ++i) {
        auto& b = copy.body(pieceBodies_[i]);
        b.position = from.at[i];
        b.enabled = from.on[i];
    }
    engine::PhysicsCopy::Run run(copy);
    // As the match launches: the pull's force for one step, capped at the launch speed.
    Vector2 force = pull * forceFactor;
    if (blackSide) force = force * sideFactor;
    const float maxForce = maxLaunchSpeed * strikerMass / dt;
    if (force.magnitude() > maxForce) force = force * (maxForce / force.magnitude());
    run.AddForce(strikerBody_, force);

    // Maps a body index back to its piece; the striker and fixed shapes keep -1.
    std::vector<int> pieceOf(static_cast<size_t>(copy.bodyCount()), -1);
    for (size_t i = 0; i < pieceBodies_.size(); ++i) pieceOf[static_cast<size_t>(pieceBodies_[i])] = static_cast<int>(i);
    const int maxSteps = static_cast<int>(timeCap / dt);
    for (int step = 0; step < maxSteps; ++step) {
        run.Step(dt);
        ++out.steps;
        for (const auto& c : run.crossings()) {
            // A body switched off by an earlier crossing is skipped, so a piece is counted once.
            if (!run.enabled(c.body)) continue;
            if (c.body == strikerBody_) {
                // A foul does not end the run, as the pieces may still roll into pockets.
                out.foul = true;
                run.Disable(c.body);
                continue;
            }
            const int piece = pieceOf[static_cast<size_t>(c.body)];
            if (piece < 0) continue;
            run.Disable(c.body);
            out.after.on[static_cast<size_t>(piece)] = false;
            switch (kinds[static_cast<size_t>(piece)]) {
            case Kind::White: ++out.white; break;
            case Kind::Black: ++out.black; break;
            case Kind::Red: ++out.red; break;
            }
        }
        // Rest is tested from the second step on, as the live match also waits two frames before
        // judging.
        if (out.steps >= 2 && run.AtRest()) break;
        if (step + 1 == maxSteps) out.capped = true;
    }
    out.strikerAt = run.position(strikerBody_);
    // A pocketed piece keeps the position it had before the shot.
    for (size_t i = 0; i < pieceBodies_.size(); ++i)
        if (out.after.on[i]) out.after.at[i] = run.position(pieceBodies_[i]);
    return out;
}
