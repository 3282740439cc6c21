// Keyframe animation of an object and its children, with named states read from scene or
// prefab data, and events that call a named operation at clip times.
//
// {"type":"Animator","defaultState":"idle","playOnEnable":true,"speed":1,
//  "states":{"anim0":{"length":0.4,"loop":false,
//    "tracks":[{"path":"","property":"scale","keys":[[0,[1,1,1]],[0.2,[1.3,1.3,1]],[0.4,[1,1,1]]]},
//              {"path":"Shine","property":"alpha","keys":[[0,0],[0.3,1]]},
//              {"path":"","property":"active","keys":[[0,true],[1,false]]}],
//    "events":[{"time":0.4,"function":"AnimComplete"}]}}}
//
// Properties: position (local, [x,y] or [x,y,z]), scale (local), rotation (local z, degrees),
// color ([r,g,b,a] or "#RRGGBBAA", on the target's Colorable), alpha (the Colorable's alpha),
// active (a step, not interpolated). "path" is relative to the animator's object, "" itself.
// Values between keys are linear; before the first key and after the last they hold.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

/// Implemented by components that take animation events; the animator offers each event to
/// every component of its own object that implements this.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Returns true when `function` was one of this component's operations.
    virtual bool OnAnimationEvent(const std::string& function) = 0;
};

class Animator : public Component {
public:
    enum class Property { Position, Scale, Rotation, Color, Alpha, Active };
    struct Key {
        float time = 0;
        Vector3 v;   // position, scale; rotation and alpha in x; active as x != 0
        Color color; // color
    };
    struct Track {
        std::string path;
        Property property = Property::Scale;
        std::vector<Key> keys; // sorted by time
    };
    struct Event {
        float time = 0;
        std::string function;
    };
    struct Clip {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<Event> events; // sorted by time
    };

    /// Playback rate; 0 holds the pose.
    float speed = 1;
    /// On each enable, play the default state from its start.
    bool playOnEnable = true;
    std::string defaultState;

    /// Starts a state from its beginning (again, if it is the current one). Time runs from the
    /// next frame, whatever the order of components in this one. An unknown name is a warning.
    void Play(const std::string& state);
    /// True while `state` is current and has not reached the end (a loop never does).
    bool IsPlaying(const std::string& state) const;
    bool HasState(const std::string& state) const;
    /// Empty when nothing has been played.
    const std::string& currentState() const;
    /// Time in the current state / its length: grows past 1 with each loop, stops at 1 otherwise.
    float normalizedTime() const;

    /// Adds or replaces a state (tools and tests; data goes through Read).
    void AddClip(Clip clip);

    void Read(PropertyReader& r) override;
    void OnEnable() override;
    void Update() override;

private:
    struct Binding {
        Ref<GameObject> target;
        bool warned = false;
    };
    const Clip* Current() const;
    void Apply(float time);
    void ApplyTrack(const Track& track, Binding& binding, float time);
    GameObject* Resolve(const Track& track, Binding& binding);
    /// Fires the current state's events with time in (from, to], or [from, to] when
    /// `inclusive`. False when a receiver changed what is playing, so the caller stops.
    bool FireEvents(double from, double to, bool inclusive);
    void Dispatch(const std::string& function);

    std::vector<Clip> clips_;
    int current_ = -1;
    double local_ = 0;         // seconds into the current pass of the state
    long loops_ = 0;           // completed passes of a looping state
    long startFrame_ = -1;     // frame Play was called in; time starts the frame after
    bool finished_ = false;    // a non-looping state reached its end and its last pose is set
    bool firstStep_ = false;   // the next step also fires events at time 0
    unsigned playSerial_ = 0;  // bumped by Play, so event receivers that replay are noticed
    std::vector<Binding> bindings_;
    std::vector<std::string> unhandled_; // events reported once as having no receiver
};

} // namespace engine
