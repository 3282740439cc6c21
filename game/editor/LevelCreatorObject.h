// Base of every object a level author places in the editor: a tap opens the behaviour panel on
// it, a drag moves or scales it (by the panel's mode), and the panel rotates, scales, starts,
// resets and deletes it. Touches are caught by the child "TouchCollider" (a trigger on the
// "Touch" layer), so they never take part in collisions.
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/trickshot/GameManager.h"

namespace Carrom {

class LevelCreatorObject : public GameManager,
                           public engine::IPointerDownHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler {
public:
    /// Editor objects stand in front of the board at this depth.
    static constexpr float kEditorZ = -9.1f;
    /// A press shorter than this (frames × frame time) is a tap.
    static constexpr float kTapSeconds = 0.25f;
    /// No scale is ever smaller (zero, negative or mirrored objects cannot be saved).
    static constexpr float kMinScale = 0.25f;
    /// Scale change per world unit of finger travel in the "scale" drag mode.
    static constexpr float kScalePerUnit = 0.1f;

    /// Drag mode: "move" or "scale"; anything else makes drags do nothing.
    std::string str = "move";
    /// Frame number at pointer-down; the press length in seconds after pointer-up.
    float dt = 0;
    /// Rotation step in degrees.
    float rot = 45;
    float scaleX = 1;
    float scaleY = 1;
    float scaleBy = 0.5f;
    engine::Vector3 worldPos;
    engine::Vector3 zero;
    /// Set by the panel's start action: moving and rotating obstacles run until Reset.
    bool startActionFlag = false;
    engine::Vector3 initPos;
    engine::RaycastHit2D raycastHit2D;

    void Read(engine::PropertyReader& r) override;
    void Init() override;
    void UpdateObject() override;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    /// Called every frame while startActionFlag is set (the base does nothing).
    virtual void StartAction() {}
    /// Stops a started object and puts it back where Init found it, unscaled and unrotated.
    virtual void Reset();

    void RotateObj();
    /// Steps the scale of one axis (or both) from the object's current scale; shrink when flag.
    void ScaleX(bool flag);
    void ScaleY(bool flag);
    void ScaleXY(bool flag);

    /// Where a save writes the object: its authored place and angle, also while it runs.
    engine::Vector3 AuthoredPosition() const;
    float AuthoredRotation() const;
    /// True once a start action has begun and until Reset.
    bool running() const { return running_; }
    /// Starts the object as the game would (test mode); does nothing for objects that never move.
    void StartForTest();

    /// The world point of a pointer at depth 0.
    static engine::Vector3 PointerWorld(const engine::PointerEventData& eventData);

protected:
    /// The common start: editor depth, initPos, the touch trigger.
    void EditorInit();
    /// Records the authored pose the first time the object starts.
    void BeginRunning();
    /// Whether this kind moves once started (moving and rotating obstacles).
    virtual bool Startable() const { return false; }

    bool running_ = false;
    engine::Vector3 authoredPos_;
    float authoredRot_ = 0;
    engine::Vector3 dragFinger_;
    engine::Vector3 dragScale_;
};

} // namespace Carrom
