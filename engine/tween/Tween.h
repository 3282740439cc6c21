// Tweens: a value moved from a start to an end over a duration with an easing, owned by an
// object. Advanced once per frame after routines and delayed calls; the last step sets exactly
// the end value and then calls the completion. A tween whose object is destroyed ends
// silently, without its completion.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

enum class Ease { Linear, OutQuad, InOutQuad, OutBack, OutBounce };

/// Eased progress for t in 0..1 (OutBack overshoots 1 on the way).
float Evaluate(Ease ease, float t);

class TweenHandle {
public:
    /// Default OutQuad.
    TweenHandle& SetEase(Ease e);
    /// Called once, after the final value has been applied.
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Seconds before the tween starts; a scale or move tween reads its start value then.
    TweenHandle& SetDelay(float seconds);
    /// Ends the tween where it is, without its completion.
    void Cancel();
    bool done() const { return done_; }
    GameObject* owner() const { return owner_.get(); }

private:
    friend class Tween;
    Ref<GameObject> owner_;
    float duration_ = 0;
    float delay_ = 0;
    double elapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false;
    bool done_ = false;
    std::function<void()> begin_;                 // reads start values when the delay is over
    std::function<void(float eased, bool end)> apply_;
    std::function<void()> complete_;
};

using TweenPtr = std::shared_ptr<TweenHandle>;

class Tween {
public:
    /// Local scale to `to`, from the scale it has when the tween starts.
    static TweenPtr Scale(GameObject& obj, Vector3 to, float seconds);
    /// Local position to `to`, from where it is when the tween starts.
    static TweenPtr MoveLocal(GameObject& obj, Vector3 to, float seconds);
    /// Calls onUpdate every frame with the value between from and to (exactly `to` at the end).
    static TweenPtr Value(GameObject& owner, Vector2 from, Vector2 to, float seconds,
                          std::function<void(Vector2)> onUpdate);
    static TweenPtr Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);

    /// Cancels every tween of an object (no completions).
    static void CancelAll(GameObject& obj);
    /// Steps every running tween by dt seconds. Tweens created during the step start next frame.
    static void Advance(float dt);
    /// Running tweens (all objects).
    static int count();
    /// Drops every tween without completions (between tests, at shutdown).
    static void Reset();

private:
    static TweenPtr Add(GameObject& owner, float seconds);
    static inline std::vector<TweenPtr> tweens_;
};

} // namespace engine
