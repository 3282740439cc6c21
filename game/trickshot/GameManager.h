// Base of every trick-shot board object (and several editor and home objects): the common start
// sequence, a per-frame hook, the at-rest test and a collision sound that follows the hitter's speed.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class AudioClip;
class Rigidbody2D;
class ParticleBurst;
class Prefab;
} // namespace engine

namespace Carrom {

class GameManager : public engine::Component {
public:
    // Process-wide trick-shot state; survives scene loads.
    static inline int levelNumber = 0;
    static inline int noOfLevel = 0;
    /// Set once the coin has been set moving by the current shot; cleared at every level start.
    static inline bool striker = false;
    /// The board plays the level editor's saved levels: results are not recorded as progress.
    static inline bool playtest = false;

    static int LevelNumber() { return levelNumber; }
    static void SetLevelNumber(int n) { levelNumber = n; }
    static int NoOfLevel() { return noOfLevel; }
    static void SetNoOfLevel(int n) { noOfLevel = n; }
    /// "Level" + levelNumber: the level's key in the levels table, score table and records.
    static std::string LevelName() { return "Level" + std::to_string(levelNumber); }

    /// Loudness of this object's latest fast motion (squared speed × 0.005); read by what it hits.
    float vol = 0;

    /// The start sequence: hub refresh, shot flag cleared, audio source taken, then Init().
    void Start() override;
    /// Runs UpdateObject() every frame.
    void Update() override { UpdateObject(); }

    virtual void UpdateObject() {}
    virtual void Init() {}
    /// Plays the object's clip once at `vol` limited to 0.4..1, unless sound effects are off.
    virtual void PlayAudio(float vol);

    /// At rest: squared speed at most slowingDownSpeed².
    bool CheckRigidBodySlowingDown(const engine::Rigidbody2D& body) const;

protected:
    float slowingDownSpeed = 0.5f;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clip;
    std::shared_ptr<const engine::Prefab> particleSystemTemplate;
    engine::Ref<engine::ParticleBurst> particleSystem;
};

} // namespace Carrom
