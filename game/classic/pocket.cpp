/*
 * Turns a fall into a pocket into match counts, or into a foul when it is the striker that falls.
 * OnTriggerEnter2D chooses by tag: coins and the queen raise a counter on the match and switch
 * themselves off, while the striker sets flags that the match reads when it judges the shot. The
 * foul sign is a chain on the shared instance, StartFoulSign, AddTweenLite and ReScaleGo, where
 * the end of one tween starts the next and the last step asks the match for the hand-over.
 */
#include "game/classic/pocket.h"

#include <spdlog/spdlog.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/audio/SFXManager.h"
#include "game/classic/striker.h"

ENGINE_REGISTER_COMPONENT(pocket);

void pocket::Read(engine::PropertyReader& r) {
    r.Ref("striker", striker, true);
    r.Ref("foulGo", foulGo, true);
}

void pocket::Awake() {
    // The striker's pocket is the shared one, whatever order the pieces were made in.
    if (CompareTag("striker") || (!instance_ && !CompareTag("white") && !CompareTag("black") && !CompareTag("red")))
        instance_ = this;
}

void pocket::Start() {
    // The full size is kept because a pocketed striker is scaled to zero and ReScaleGo has to
    // restore it.
    if (striker) {
        engine::Vector3 s = striker->transform().localScale();
        scaleXY = {s.x, s.y};
    }
    rb = GetComponent<engine::Rigidbody2D>();
    if (foulGo) {
        foulScale_ = foulGo->transform().localScale();
        if (this == instance_.get()) foulGo->SetActive(false);
    }
}

void pocket::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("pocket")) return;
    ::striker* match = ::striker::instance();
    // The leading colons pick the match class, since the member of the same name hides it here.
    // After a win a falling piece is no longer counted.
    if (!match || match->phase() == ::striker::Phase::Won) return;
    if (CompareTag("striker")) {
        // In the pocket the striker cannot foul again; the next shooter is never charged for it.
        if (isFoul) return;
        isFoul = true;
        isUpdateStrikerPos = true;
        if (rb) rb->SetVelocity({});
        if (auto* c = GetComponent<engine::CircleCollider2D>()) c->SetEnabled(false);
        if (auto* sfx = Carrom::SFXManager::Instance()) sfx->PlaySound("Foul");
        transform().SetLocalScale({0, 0, 0});
        StartFoulSign();
    } else if (CompareTag("red")) {
        match->red = std::min(1, match->red + 1);
        gameObject().SetActive(false);
    } else if (CompareTag("black") || CompareTag("white")) {
        const bool isBlack = CompareTag("black");
        // `player` is true on Black's turn, so this holds when shooters pocket their own colour.
        // Evaluate leaves coinsToPay at 1, so two own coins in a shot bring it to 3.
        if (match->player == isBlack) {
            spdlog::debug("{} : player {} : pocket.Instance.coinsToPay :{}", match->player ? "True" : "False",
                          isBlack ? "Black" : "White", match->coinsToPay);
            match->coinsToPay += 1;
            spdlog::debug("{} : player {} : pocket.Instance.coinsToPay :{}", match->player ? "True" : "False",
                          isBlack ? "Black" : "White", match->coinsToPay);
        }
        int& count = isBlack ? match->black : match->white;
        count = std::min(9, count + 1);
        gameObject().SetActive(false);
    }
}

void pocket::StartFoulSign() {
    // The flag and the sign belong to the shared instance; a call on another one is passed on to
    // it.
    pocket* owner = instance_ ? instance_.get() : this;
    if (owner != this) {
        owner->StartFoulSign();
        return;
    }
    isUpdateStrikerPos = true;
    // Without a sign there is no tween to wait for, so the closing step runs at once.
    if (!foulGo) {
        ReScaleGo();
        return;
    }
    foulGo->SetActive(true);
    foulGo->transform().SetLocalScale({0, 0, foulScale_.z});
    engine::Ref<pocket> self(this);
    engine::Tween::Scale(*foulGo, {foulScale_.x, foulScale_.y, foulScale_.z}, 0.5f)->OnComplete([self] {
        if (self) self->AddTweenLite();
    });
}

void pocket::AddTweenLite() {
    if (!foulGo) return;
    engine::Ref<pocket> self(this);
    engine::Tween::Scale(*foulGo, {0, 0, foulScale_.z}, 0.5f)->OnComplete([self] {
        if (self) self->ReScaleGo();
    });
}

void pocket::ReScaleGo() {
    if (striker) striker->transform().SetLocalScale({scaleXY.x, scaleXY.y, striker->transform().localScale().z});
    if (foulGo) {
        foulGo->transform().SetLocalScale(foulScale_);
        foulGo->SetActive(false);
    }
    // Cleared before the call: if coins still roll, return_striker refuses, and Update later finds
    // the flag down and makes the hand-over itself.
    isUpdateStrikerPos = false;
    if (::striker* match = ::striker::instance()) match->return_striker();
}
