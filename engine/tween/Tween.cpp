/*
 * Keeps one shared list of running tweens and moves them all forward in Advance. The factory
 * methods only add a handle with its callbacks, so nothing changes until the next Advance, and the
 * caller can still set easing, delay and completion on the returned handle. Each step waits out
 * the delay, reads the start value once, applies the eased value and, at the end, calls the
 * completion. Cancelling only marks a handle as done; Advance removes marked handles after its
 * loop.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// So that n frames of 1/60 s finish a tween of n/60 s on the n-th frame despite rounding.
constexpr double kTimeEpsilon = 1e-6;

// Returns the target itself at the end because the formula can round. In float, going from 1e8 to
// 1 with eased 1 would give 0.
template <class T>
T Between(T from, T to, float eased, bool end) {
    return end ? to : from + (to - from) * eased;
}
} // namespace

float Evaluate(Ease ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        // With u = -1 this is 1 - c3 + c1 = 0, and with u = 0 it is 1. At t = 0.5 it is already
        // about 1.088.
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce: {
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        // Four parabolas that meet at 1. The first reaches 1 at t = 1/2.75; the others dip to
        // 0.75, 0.9375 and 0.984375 at their middles.
        if (t < 1 / d1) return n1 * t * t;
        if (t < 2 / d1) {
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1) {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    }
    return t;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    ease_ = e;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    complete_ = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // An infinite delay would never run out and NaN would spoil the progress, so both count as no
    // delay, as do negative values.
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

void TweenHandle::Cancel() { done_ = true; }

TweenPtr Tween::Add(GameObject& owner, float seconds) {
    auto t = std::make_shared<TweenHandle>();
    t->owner_ = &owner;
    t->duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    tweens_.push_back(t);
    return t;
}

TweenPtr Tween::Scale(GameObject& obj, Vector3 to, float seconds) {
    TweenPtr t = Add(obj, seconds);
    auto from = std::make_shared<Vector3>();
    GameObject* g = &obj; // only called while the owner is alive
    // The start value is shared because two separate closures use it: begin_ writes it and apply_
    // reads it on later frames.
    t->begin_ = [g, from] { *from = g->transform().localScale(); };
    t->apply_ = [g, from, to](float e, bool end) { g->transform().SetLocalScale(Between(*from, to, e, end)); };
    return t;
}

TweenPtr Tween::MoveLocal(GameObject& obj, Vector3 to, float seconds) {
    TweenPtr t = Add(obj, seconds);
    auto from = std::make_shared<Vector3>();
    GameObject* g = &obj;
    t->begin_ = [g, from] { *from = g->transform().localPosition(); };
    t->apply_ = [g, from, to](float e, bool end) { g->transform().SetLocalPosition(Between(*from, to, e, end)); };
    return t;
}

TweenPtr Tween::Value(GameObject& owner, Vector2 from, Vector2 to, float seconds, std::function<void(Vector2)> onUpdate) {
    TweenPtr t = Add(owner, seconds);
    t->apply_ = [from, to, fn = std::move(onUpdate)](float e, bool end) {
        if (fn) fn(Between(from, to, e, end));
    };
    return t;
}

TweenPtr Tween::Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate) {
    TweenPtr t = Add(owner, seconds);
    t->apply_ = [from, to, fn = std::move(onUpdate)](float e, bool end) {
        if (fn) fn(Between(from, to, e, end));
    };
    return t;
}

void Tween::CancelAll(GameObject& obj) {
    // Marks without erasing, so a tween callback can call this while Advance is walking the list.
    for (auto& t : tweens_)
        if (t->owner_.get() == &obj) t->done_ = true;
}

void Tween::Advance(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    const size_t count = tweens_.size();
    // The count is taken up front, so tweens added by callbacks wait for the next call. The size
    // is checked again because a callback may call Reset and empty the list.
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i]; // a callback may add tweens and move the vector
        if (t->done_) continue;
        GameObject* owner = t->owner_.get();
        if (!owner || owner->destroyed()) {
            t->done_ = true;
            continue;
        }
        t->elapsed_ += dt;
        if (t->elapsed_ + kTimeEpsilon < t->delay_) continue;
        if (!t->started_) {
            t->started_ = true;
            if (t->begin_) t->begin_();
        }
        // With delay 0.25, duration 0.5 and elapsed 0.375, run is 0.125 and progress 0.25, which
        // OutQuad turns into 0.4375.
        const double run = t->elapsed_ - t->delay_;
        const bool end = t->duration_ <= 0 || run + kTimeEpsilon >= t->duration_;
        const float progress = end ? 1.f : static_cast<float>(run / t->duration_);
        if (t->apply_) t->apply_(Evaluate(t->ease_, progress), end);
        // apply_ may have cancelled this tween, and then the completion must not run.
        if (end && !t->done_) {
            t->done_ = true;
            // Moved out first, so a completion that sets OnComplete on its own handle does not
            // destroy the function being run.
            auto fn = std::move(t->complete_);
            t->complete_ = nullptr;
            if (fn) fn();
        }
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->done_; });
}

int Tween::count() {
    int n = 0;
    for (auto& t : tweens_)
        if (!t->done_ && t->owner_) ++n;
    return n;
}

void Tween::Reset() {
    // Callers, and an Advance in progress, may still hold handles; the mark tells them that the
    // tween is over.
    for (auto& t : tweens_) t->done_ = true;
    tweens_.clear();
}

} // namespace engine
