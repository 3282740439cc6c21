/*
 * Reads named keyframe states from data and plays one at a time on an object and its children.
 * Read turns the JSON into clips; Play picks a clip, resets its clock and poses it at time 0; each
 * later Update moves the clock, sets the pose and then sends out the events whose times were
 * passed. The bindings run parallel to the current clip's tracks, so Play rebuilds them. Keys and
 * events are sorted while reading, and clips given straight to AddClip must come with sorted keys,
 * because the search for the current key stops at the first later one.
 */
#include "engine/render/Animator.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Colorable.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
// Event and end times are compared with this slack so 24 frames of 1/60 s reach 0.4 s.
constexpr double kEps = 1e-6;
// A very short looping state under a long frame wraps many times; its events fire for at most
// this many passes in one frame.
constexpr int kMaxPassesPerFrame = 16;

// Matches exact lower-case names. No match makes ReadClip report the track and drop it whole,
// since its key values cannot be parsed without a property.
std::optional<Animator::Property> PropertyOf(const std::string& s) {
    using P = Animator::Property;
    if (s == "position") return P::Position;
    if (s == "scale") return P::Scale;
    if (s == "rotation") return P::Rotation;
    if (s == "color") return P::Color;
    if (s == "alpha") return P::Alpha;
    if (s == "active") return P::Active;
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes `out` only on success, so a rejected colour leaves the key's default in place.
bool ParseColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        // Each pass reads the two digits after position i into channel i / 2. In "#FF8000", i = 2
        // reads "80", which is 128 / 255, about 0.502, for green. The seven-character form ends
        // after blue and leaves alpha at 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Fills only the part of the key that this property uses: `v` for vectors, `v.x` for single
// numbers and `color` for colours. ApplyTrack reads the same parts back, so the two switches must
// agree.
bool ParseValue(Animator::Property p, const Json& v, Animator::Key& key) {
    using P = Animator::Property;
    switch (p) {
    case P::Position:
    case P::Scale: {
        if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
        // A missing z must be neutral: 1 for a scale, since 0 would flatten the object, and 0 for
        // a position.
        float c[3] = {0, 0, p == P::Scale ? 1.f : 0.f};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[i] = v[i].get<float>();
        }
        key.v = {c[0], c[1], c[2]};
        return true;
    }
    case P::Rotation:
    case P::Alpha:
        if (!v.is_number()) return false;
        key.v.x = v.get<float>();
        return true;
    case P::Active:
        if (v.is_boolean()) key.v.x = v.get<bool>() ? 1.f : 0.f;
        else if (v.is_number()) key.v.x = v.get<float>() != 0 ? 1.f : 0.f;
        else return false;
        return true;
    case P::Color: return ParseColor(v, key.color);
    }
    return false;
}

const char* Expected(Animator::Property p) {
    using P = Animator::Property;
    switch (p) {
    case P::Position:
    case P::Scale: return "[x,y] or [x,y,z]";
    case P::Rotation: return "degrees";
    case P::Alpha: return "a number 0..1";
    case P::Active: return "true or false";
    case P::Color: return "[r,g,b,a] or \"#RRGGBBAA\"";
    }
    return "a value";
}

// One state's data; problems are reported against "states.<name>..." and the bad part skipped.
Animator::Clip ReadClip(const std::string& name, const Json& body, PropertyReader& r) {
    Animator::Clip clip;
    clip.name = name;
    // Where a problem is, spelled out only when there is one: a level is built from these often.
    auto at = [&] { return "states." + name; };
    if (!body.is_object()) {
        r.Error(at(), "expected an object");
        return clip;
    }
    // Latest valid key or event time, used as the length when the data gives none: a last key at
    // 0.3 and an event at 0.4 make a state 0.4 s long.
    float lastTime = 0;
    if (auto t = body.find("tracks"); t != body.end()) {
        if (!t->is_array()) r.Error(at() + ".tracks", "expected an array");
        // The array test is repeated in the condition so that a value of the wrong type is
        // reported once above and then never indexed.
        for (size_t i = 0; t->is_array() && i < t->size(); ++i) {
            const Json& tj = (*t)[i];
            auto tat = [&] { return at() + ".tracks[" + std::to_string(i) + "]"; };
            if (!tj.is_object()) {
                r.Error(tat(), "expected an object");
                continue;
            }
            Animator::Track track;
            // Without a path it stays empty, which Resolve takes as the animator's own object.
            if (auto p = tj.find("path"); p != tj.end()) {
                if (p->is_string()) track.path = p->get<std::string>();
                else r.Error(tat() + ".path", "expected a child path");
            }
            auto pj = tj.find("property");
            auto prop = pj != tj.end() && pj->is_string() ? PropertyOf(pj->get<std::string>()) : std::nullopt;
            if (!prop) {
                r.Error(tat() + ".property", "expected position, scale, rotation, color, alpha or active");
                continue;
            }
            track.property = *prop;
            auto kj = tj.find("keys");
            if (kj == tj.end() || !kj->is_array()) {
                r.Error(tat() + ".keys", "expected an array of [time, value]");
                continue;
            }
            for (size_t k = 0; k < kj->size(); ++k) {
                const Json& e = (*kj)[k];
                auto kat = [&] { return tat() + ".keys[" + std::to_string(k) + "]"; };
                const Json* time = nullptr;
                const Json* value = nullptr;
                if (e.is_array() && e.size() == 2) {
                    time = &e[0];
                    value = &e[1];
                } else if (e.is_object() && e.contains("time") && e.contains("value")) {
                    time = &e["time"];
                    value = &e["value"];
                }
                Animator::Key key;
                // `time` and `value` are set together, so leaving here on a null time also guards
                // the use of `*value` below.
                if (!time || !time->is_number() || time->get<float>() < 0) {
                    r.Error(kat(), "expected [time, value] with a time of 0 or more");
                    continue;
                }
                key.time = time->get<float>();
                if (!ParseValue(track.property, *value, key)) {
                    r.Error(kat(), std::string("expected ") + Expected(track.property));
                    continue;
                }
                track.keys.push_back(key);
                lastTime = std::max(lastTime, key.time);
            }
            // Stable, because two keys at one time make a jump and their order in the data
            // matters. With 0:a, 0.2:b, 0.2:c the value runs towards b until 0.2 and is c from
            // then on.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const Animator::Key& a, const Animator::Key& b) { return a.time < b.time; });
            // A track left without valid keys is dropped; its bad keys have been reported already.
            if (!track.keys.empty()) clip.tracks.push_back(std::move(track));
        }
    }
    if (auto ev = body.find("events"); ev != body.end()) {
        if (!ev->is_array()) r.Error(at() + ".events", "expected an array");
        for (size_t i = 0; ev->is_array() && i < ev->size(); ++i) {
            const Json& e = (*ev)[i];
            auto eat = [&] { return at() + ".events[" + std::to_string(i) + "]"; };
            auto time = e.is_object() ? e.find("time") : e.end();
            auto fn = e.is_object() ? e.find("function") : e.end();
            // The object test comes first: for anything else both iterators are the end and must
            // not be read.
            if (!e.is_object() || time == e.end() || !time->is_number() || time->get<float>() < 0 || fn == e.end() ||
                !fn->is_string() || fn->get<std::string>().empty()) {
                r.Error(eat(), "expected {\"time\": seconds, \"function\": name}");
                continue;
            }
            clip.events.push_back({time->get<float>(), fn->get<std::string>()});
            lastTime = std::max(lastTime, time->get<float>());
        }
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Animator::Event& a, const Animator::Event& b) { return a.time < b.time; });
    }
    clip.length = lastTime;
    // A given length wins over the last key. If it is shorter, the state ends there: with length
    // 0.3, an event at 0.4 does not fire.
    if (auto l = body.find("length"); l != body.end()) {
        if (l->is_number() && l->get<float>() >= 0) clip.length = l->get<float>();
        else r.Error(at() + ".length", "expected seconds, 0 or more");
    }
    if (auto l = body.find("loop"); l != body.end()) {
        if (l->is_boolean()) clip.loop = l->get<bool>();
        else r.Error(at() + ".loop", "expected true or false");
    }
    return clip;
}

template <class T>
T Lerp(T a, T b, float u) {
    return a + (b - a) * u;
}
Color LerpColor(Color a, Color b, float u) {
    return {math::Lerp(a.r, b.r, u), math::Lerp(a.g, b.g, u), math::Lerp(a.b, b.b, u), math::Lerp(a.a, b.a, u)};
}

// The first live component that can be coloured wins; null when the object has none.
Colorable* ColorableOf(GameObject& g) {
    for (auto& c : g.components())
        if (auto* col = dynamic_cast<Colorable*>(c.get()); col && !c->destroyed()) return col;
    return nullptr;
}
} // namespace

namespace {
// States already read, by the data node they came from. A document never changes once read,
// so while it lives its node gives the same clips: a restarted level does not read its
// animations again. States with problems are not kept, so their messages come every build.
struct ReadStates {
    // The map's key is a bare address, which a later document may be given once this one is freed.
    // The weak pointer tells the two apart without keeping the document alive.
    std::weak_ptr<const Json> doc;
    std::vector<Animator::Clip> clips;
};
std::unordered_map<const Json*, ReadStates>& StatesRead() {
    static std::unordered_map<const Json*, ReadStates> read;
    return read;
}
// When the map is full, Read first drops entries whose document is gone. If that frees nothing,
// new states are still read and used, just not kept.
constexpr size_t kStatesKept = 256;
} // namespace

void Animator::Read(PropertyReader& r) {
    speed = r.Float("speed", speed);
    playOnEnable = r.Bool("playOnEnable", playOnEnable);
    defaultState = r.String("defaultState", defaultState);
    if (const Json* states = r.Raw("states")) {
        if (!states->is_object()) {
            r.Error("states", "expected an object of named states");
        } else {
            // Without a source document there is nothing to tie an entry's life to, so those
            // states are read each time.
            const std::shared_ptr<const Json> doc = r.self().source ? r.self().source->root : nullptr;
            auto& read = StatesRead();
            auto known = doc ? read.find(states) : read.end();
            if (known != read.end() && known->second.doc.lock() == doc) {
                for (const Clip& c : known->second.clips) AddClip(c);
            } else {
                // Compared after reading: a higher count means one of these states had a problem,
                // and then none of them is kept.
                const size_t errorsBefore = r.errorCount();
                std::vector<Clip> clips;
                for (auto it = states->begin(); it != states->end(); ++it) clips.push_back(ReadClip(it.key(), it.value(), r));
                if (doc && r.errorCount() == errorsBefore) {
                    if (read.size() >= kStatesKept) std::erase_if(read, [](const auto& e) { return e.second.doc.expired(); });
                    // Must copy the clips before the loop below moves them away.
                    if (read.size() < kStatesKept) read[states] = {doc, clips};
                }
                for (Clip& c : clips) AddClip(std::move(c));
            }
        }
    }
    // Checked after the clips are added, as HasState looks only at those.
    if (!defaultState.empty() && !HasState(defaultState))
        r.Error("defaultState", "no state named '" + defaultState + "'");
}

// A state of the same name is replaced in its slot, so names stay unique and `current_` keeps
// pointing at the same state. Adding a new one may move the whole list, so a pointer from
// Current() must not be held across this call.
void Animator::AddClip(Clip clip) {
    for (auto& c : clips_)
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

bool Animator::HasState(const std::string& state) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == state; });
}

// Null until the first successful Play, while `current_` is -1.
const Animator::Clip* Animator::Current() const {
    return current_ >= 0 && current_ < static_cast<int>(clips_.size()) ? &clips_[static_cast<size_t>(current_)] : nullptr;
}

const std::string& Animator::currentState() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const Clip* c = Current();
    return c ? c->name : none;
}

bool Animator::IsPlaying(const std::string& state) const {
    const Clip* c = Current();
    return c && c->name == state && !finished_;
}

float Animator::normalizedTime() const {
    const Clip* c = Current();
    if (!c) return 0;
    // Avoids dividing by a zero length: such a state reads 0 until it has finished, then 1.
    if (c->length <= 0) return finished_ ? 1.f : 0.f;
    // With length 0.4, two completed loops and 0.1 s into the third, this gives (0.8 + 0.1) / 0.4
    // = 2.25.
    return static_cast<float>((static_cast<double>(loops_) * c->length + local_) / c->length);
}

void Animator::Play(const std::string& state) {
    int index = -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == state) index = static_cast<int>(i);
    // Returns before anything is reset, so an unknown name leaves the current state playing.
    if (index < 0) {
        spdlog::warn("Animator on '{}' has no state '{}'", name(), state);
        return;
    }
    current_ = index;
    local_ = 0;
    loops_ = 0;
    finished_ = false;
    firstStep_ = true;
    startFrame_ = Time::frameCount();
    // FireEvents compares this number to notice a Play made from inside an event, even one that
    // restarts the same state.
    ++playSerial_;
    // One empty binding per track: targets are looked up afresh, and a missing child may be warned
    // about once more on each Play.
    bindings_.assign(clips_[static_cast<size_t>(index)].tracks.size(), Binding{});
    // Sets the first pose at once instead of a frame later. Events at time 0 wait for the first
    // step in Update, which `firstStep_` marks.
    Apply(0);
}

void Animator::OnEnable() {
    if (playOnEnable && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    const Clip* clip = Current();
    if (!clip || finished_ || startFrame_ == Time::frameCount()) return;
    const double len = clip->length;
    // A negative speed counts as 0, so time does not run backwards.
    double remaining = static_cast<double>(Time::deltaTime()) * std::max(0.f, speed);

    // Advance first, remembering the stretches of clip time passed, then pose, then events.
    struct Span {
        double from, to;
        bool inclusive;
    };
    Span spans[kMaxPassesPerFrame];
    int count = 0;
    double from = local_;
    // Only the first step includes its starting time. Later steps begin where the last one ended,
    // and an event exactly there has already fired.
    bool inclusive = firstStep_;
    firstStep_ = false;
    if (len <= kEps) {
        // A state without duration holds its pose; its events fire once, or every frame in a loop.
        spans[count++] = {0, 0, inclusive || clip->loop};
        finished_ = !clip->loop;
    }
    while (len > kEps) {
        const double room = len - from;
        // The slack lets a step that lands a hair short of the end count as reaching it. Otherwise
        // rounding would cost the state one more frame.
        if (remaining + kEps < room) {
            local_ = from + remaining;
            if (count < kMaxPassesPerFrame) spans[count++] = {from, local_, inclusive};
            break;
        }
        // Passes beyond the limit fire no events, but the clock still wraps through them, so
        // `local_` and `loops_` stay right. For a loop of 0.4 s at 0.35 with 0.1 to go, the spans
        // are (0.35, 0.4] and then [0, 0.05].
        if (count < kMaxPassesPerFrame) spans[count++] = {from, len, inclusive};
        if (!clip->loop) {
            local_ = len;
            finished_ = true;
            break;
        }
        // The slack can let a pass end with slightly less time than `room`, which would leave a
        // tiny negative rest.
        remaining = std::max(0.0, remaining - room);
        ++loops_;
        from = 0;
        // A new pass includes time 0, so an event there fires on every loop. If the step ends
        // exactly on the wrap, the next turn adds the span [0, 0] and fires it now.
        inclusive = true;
    }

    // Posing comes before events, so receivers see the object as it stands at the new time. From
    // here on `clip` is not used, because a receiver may add states and move it.
    Apply(static_cast<float>(local_));
    for (int i = 0; i < count; ++i)
        if (!FireEvents(spans[i].from, spans[i].to, spans[i].inclusive)) return;
}

bool Animator::FireEvents(double from, double to, bool inclusive) {
    const unsigned serial = playSerial_;
    const Clip* clip = Current();
    if (!clip) return false;
    // Copy: a receiver may add states, which moves the clips.
    std::vector<Event> due;
    for (const Event& e : clip->events) {
        // The slack is applied to both ends: an event within it of `to` fires now, and the next
        // step, starting at `to`, passes over it.
        const bool after = inclusive ? e.time + kEps >= from : e.time > from + kEps;
        if (after && e.time <= to + kEps) due.push_back(e);
    }
    for (const Event& e : due) {
        Dispatch(e.function);
        // The pose may have switched this object off; events of the frame still arrive.
        if (serial != playSerial_ || destroyed()) return false;
    }
    return true;
}

void Animator::Dispatch(const std::string& function) {
    // Works on a copy of the list, since a receiver may add components while it handles the event.
    std::vector<Component*> comps;
    for (auto& c : gameObject().components()) comps.push_back(c.get());
    bool handled = false;
    for (Component* c : comps) {
        if (c->destroyed()) continue;
        // The call stands left of `||` so that every receiver gets the event, even after one has
        // handled it.
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c)) handled = r->OnAnimationEvent(function) || handled;
    }
    // One warning per event name for the life of this animator; Play does not clear the list.
    if (!handled && std::find(unhandled_.begin(), unhandled_.end(), function) == unhandled_.end()) {
        unhandled_.push_back(function);
        spdlog::warn("animation event '{}' on '{}' has no receiver", function, name());
    }
}

GameObject* Animator::Resolve(const Track& track, Binding& binding) {
    // The found target is reused until it is gone or destroyed, then the path is searched again,
    // so a child made later under the same path is picked up.
    if (GameObject* g = binding.target.get(); g && !g->destroyed()) return g;
    GameObject* g = nullptr;
    if (track.path.empty()) g = &gameObject();
    else if (Transform* t = transform().Find(track.path)) g = &t->gameObject();
    binding.target = g;
    if (!g && !binding.warned) {
        binding.warned = true;
        spdlog::warn("Animator on '{}', state '{}': no child '{}'", name(), currentState(), track.path);
    }
    return g;
}

void Animator::Apply(float time) {
    const Clip* clip = Current();
    if (!clip) return;
    // Also bounded by the bindings: AddClip may have replaced the current state with one of more
    // tracks, and those have no binding until the next Play.
    for (size_t i = 0; i < clip->tracks.size() && i < bindings_.size(); ++i)
        ApplyTrack(clip->tracks[i], bindings_[i], time);
}

void Animator::ApplyTrack(const Track& track, Binding& binding, float time) {
    GameObject* g = Resolve(track, binding);
    if (!g || track.keys.empty()) return;
    const auto& keys = track.keys;
    // The keys around `time`: a == b before the first and after the last key.
    size_t b = 0;
    while (b < keys.size() && keys[b].time <= time + static_cast<float>(kEps)) ++b;
    // With scale keys 1 at 0, 1.3 at 0.2 and 1 at 0.4, time 0.1 stops the scan at b = 1. The pair
    // is then the keys at 0 and 0.2, u is 0.5 and the scale 1.15.
    const Key& lo = keys[b == 0 ? 0 : b - 1];
    const Key& hi = b == 0 ? keys.front() : b == keys.size() ? keys.back() : keys[b];
    const float span = hi.time - lo.time;
    // Outside the keys both ends are the same key and the span is 0, so u is 0 and that key's
    // value holds.
    const float u = span > 0 ? math::Clamp01((time - lo.time) / span) : 0.f;

    Transform& t = g->transform();
    switch (track.property) {
    case Property::Position: t.SetLocalPosition(Lerp(lo.v, hi.v, u)); break;
    case Property::Scale: t.SetLocalScale(Lerp(lo.v, hi.v, u)); break;
    case Property::Rotation: t.SetLocalRotation(math::Lerp(lo.v.x, hi.v.x, u)); break;
    case Property::Active: {
        // Takes the earlier key alone, so the switch happens exactly at a key's time. Before the
        // first key, that key's value already holds.
        const bool on = lo.v.x != 0;
        if (g->activeSelf() != on) g->SetActive(on);
        break;
    }
    case Property::Color:
    case Property::Alpha: {
        Colorable* c = ColorableOf(*g);
        if (!c) {
            if (!binding.warned) {
                binding.warned = true;
                spdlog::warn("Animator on '{}': '{}' has nothing with a colour to animate", name(), g->name());
            }
            return;
        }
        // Alpha keeps the colour's present channels, so a colour and an alpha track can share a
        // target. Tracks run in data order: the alpha track must come second, or the colour's own
        // alpha replaces it.
        if (track.property == Property::Color) c->SetColor(LerpColor(lo.color, hi.color, u));
        else c->SetColor(c->GetColor().WithAlpha(math::Lerp(lo.v.x, hi.v.x, u)));
        break;
    }
    }
}

} // namespace engine
