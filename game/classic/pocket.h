// On the striker and on every coin and the queen: counts a piece that falls into a pocket
// trigger. The striker's one is the shared instance that carries the turn flags and plays the
// foul sign.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

class pocket : public engine::Component {
public:
    /// The striker's pocket (the match reads and writes the turn flags through it).
    static pocket* Instance() { return instance_.get(); }

    /// Result of an evaluation: true = the shooter keeps the turn.
    bool striker_stat = true;
    /// The striker fell into a pocket during the shot.
    bool isFoul = false;
    /// A foul sign is playing; the hand-over waits for its end.
    bool isUpdateStrikerPos = false;
    engine::Ref<engine::GameObject> striker;
    engine::Ref<engine::GameObject> foulGo;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Vector2 scaleXY{1, 1};

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Shows the foul sign: grows in 0.5 s, shrinks in 0.5 s, then hands the striker over.
    void StartFoulSign();
    void AddTweenLite();
    void ReScaleGo();

private:
    static inline engine::Ref<pocket> instance_;
    engine::Vector3 foulScale_{1, 1, 1};
};
