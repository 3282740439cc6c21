/*
 * Runs the computer's turn as a state machine stepped once a frame: a decision is started,
 * searched over several frames, then played by moving the slider, pressing, holding a growing pull
 * and releasing. BeginDecision reads the board from the striker singleton once, and the finished
 * shot in chosen_ is played back through that same singleton. t_ counts the seconds of the current
 * stage and is set again whenever a timed stage starts. Until Setup has created a player, Update
 * stays in Idle.
 */
#include "game/classic/ComputerOpponent.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/classic/ShotSimulator.h"
#include "game/classic/striker.h"

// Replacing the player drops a search under way, and Idle makes the next Update on the computer's
// turn decide afresh.
void ComputerOpponent::Setup(ComputerLevel level, std::uint32_t seed) {
    player_ = std::make_unique<ComputerPlayer>(level, seed);
    stage_ = Stage::Idle;
}

void ComputerOpponent::BeginDecision() {
    striker* m = striker::instance();
    engine::Slider* s = m ? m->SideSlider() : nullptr;
    if (!m || !s || !player_) return;
    TurnView view;
    view.position = ShotSimulator::PositionOf(*m);
    view.blackSide = m->player;
    view.baseY = m->SidePlace().y;
    view.minX = s->minValue();
    view.maxX = s->maxValue();
    view.before = {m->currWhiteCount, m->currBlackCount, m->currRedCount};
    view.queenCovered = m->isKingCovered;
    // The player keeps a pointer to sim_ until Finish, so the simulator is a member and must be
    // filled before Begin.
    sim_ = ShotSimulator::FromBoard(*m);
    player_->Begin(sim_, view);
}

void ComputerOpponent::Update() {
    striker* m = striker::instance();
    if (!m || !player_ || !m->ComputerTurn()) {
        stage_ = Stage::Idle;
        return;
    }
    // The exit popup holds the turn where it is.
    if (m->exitPopUp && m->exitPopUp->activeSelf()) return;
    const striker::Phase phase = m->phase();
    if (phase != striker::Phase::Placing && phase != striker::Phase::Aiming) {
        // Idle during other phases also gives a turn that stays with the computer a fresh decision
        // once the board returns to Placing.
        stage_ = Stage::Idle;
        return;
    }
    // An aim dropped under way (the back key) starts the turn's hand again.
    if (phase == striker::Phase::Placing && (stage_ == Stage::Hold || (stage_ == Stage::Aim && t_ > 0))) {
        // With t_ at kSlide, k is 1 at once: the slider goes straight to the chosen place and the
        // press is repeated without a second slide.
        stage_ = Stage::Slide;
        t_ = kSlide;
    }
    engine::Slider* slider = m->SideSlider();
    if (!slider) return;
    t_ += engine::Time::deltaTime();
    switch (stage_) {
    case Stage::Idle:
        stuckWarned_ = false;
        stage_ = Stage::Think;
        t_ = 0;
        BeginDecision();
        break;
    case Stage::Think: {
        const auto start = std::chrono::steady_clock::now();
        bool done = !player_->thinking();
        // The clock is read between single candidates, so a frame can overrun the budget by one
        // simulation at most.
        while (!done && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < kBudgetMs)
            done = player_->Step(1);
        if (!done || t_ < kThink) break;
        chosen_ = player_->Finish();
        spdlog::debug("computer ({}): place {:.2f}, pull ({:.2f}, {:.2f}), score {:.1f}, {} tried{}", ComputerLevelName(level()),
                      chosen_.place, chosen_.pull.x, chosen_.pull.y, chosen_.score, chosen_.tried, chosen_.safe ? ", safe" : "");
        slideFrom_ = slider->value();
        stage_ = Stage::Slide;
        t_ = 0;
        break;
    }
    case Stage::Slide: {
        const float k = std::min(1.f, t_ / kSlide);
        // Smoothstep, slow at both ends: k = 0.25 gives about 0.16 and k = 0.5 gives 0.5.
        const float ease = k * k * (3 - 2 * k);
        slider->SetValue(slideFrom_ + (chosen_.place - slideFrom_) * ease);
        if (k < 1) break;
        if (!m->ComputerPress()) {
            // Refused: the place is blocked. Look for the nearest free place along the slider.
            ++refused;
            const float lo = slider->minValue(), hi = slider->maxValue();
            bool found = false;
            // Searches outwards, the lower side first: from 1.0 it tries 0.95, 1.05, 0.90 and so
            // on.
            for (float d = 0.05f; d <= hi - lo && !found; d += 0.05f)
                for (float x : {chosen_.place - d, chosen_.place + d}) {
                    if (x < lo || x > hi) continue;
                    slider->SetValue(x);
                    if (!m->PlacementBlocked()) {
                        found = true;
                        break;
                    }
                }
            if (!found || !m->ComputerPress()) {
                // The board clears a covered baseline at the hand-over, so this is a broken board.
                if (!stuckWarned_) spdlog::warn("computer: no free place on its baseline");
                stuckWarned_ = true;
                // The stage stays Slide with t_ past kSlide, so the press is tried again next
                // frame.
                break;
            }
            chosen_.place = slider->value();
        }
        stage_ = Stage::Aim;
        t_ = 0;
        break;
    }
    case Stage::Aim:
    case Stage::Hold: {
        const float k = stage_ == Stage::Aim ? std::min(1.f, t_ / kAim) : 1.f;
        const engine::Vector3 at = m->transform().position();
        // The pull is start minus end, so the held point lies on the opposite side: at x 0.5 with
        // pull 1.0 and k 0.5, it is x 0.
        m->ComputerHold({at.x - chosen_.pull.x * k, at.y - chosen_.pull.y * k, 0});
        if (stage_ == Stage::Aim && k >= 1) {
            stage_ = Stage::Hold;
            t_ = 0;
        } else if (stage_ == Stage::Hold && t_ >= kHold) {
            m->ComputerRelease();
            ++turns;
            stage_ = Stage::Idle;
        }
        break;
    }
    }
}
