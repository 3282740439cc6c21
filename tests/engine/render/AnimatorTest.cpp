// The animator built from prefab data and driven frame by frame: poses at key times, events
// once per pass at the frame their time is passed, state switches, switching off and on, and
// what bad data does.
#include <gtest/gtest.h>

#include "engine/core/Colorable.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

// The smallest component with a colour: it gives alpha and colour tracks something to write to,
// and tests read the result straight from the field.
class AnimTestTint : public Component, public Colorable {
public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};
// Registration lets the prefab text create this type by its name.
ENGINE_REGISTER_COMPONENT(AnimTestTint);

// Records events with the frame they came in; "Replay" plays another state from the event.
class AnimTestReceiver : public Component, public AnimationEventReceiver {
public:
    std::vector<std::pair<std::string, long>> events;
    // Stores the frame number so that tests can check the exact frame of an event. "Replay" calls
    // Play while the animator is still handing out events, and is recorded before that switch.
    bool OnAnimationEvent(const std::string& function) override {
        events.emplace_back(function, Time::frameCount());
        if (function == "Replay") GetComponent<Animator>()->Play("idle");
        return function != "Nobody";
    }
    int Count(const std::string& f) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](auto& e) { return e.first == f; }));
    }
};
ENGINE_REGISTER_COMPONENT(AnimTestReceiver);

// A target ring with a shine child: "anim0" is the hit (scale pulse, shine fade-in, end event),
// "move" covers the other properties, "pulse" loops with events at both ends.
constexpr const char* kRing = R"({"name":"Ring","components":[
  {"type":"Animator","defaultState":"idle","playOnEnable":true,"states":{
    "idle":{"length":0},
    "anim0":{"length":0.4,"tracks":[
      {"path":"","property":"scale","keys":[[0,[1,1,1]],[0.2,[1.3,1.3,1]],[0.4,[1,1,1]]]},
      {"path":"Shine","property":"alpha","keys":[[0,0],[0.3,1]]}],
      "events":[{"time":0.4,"function":"AnimComplete"}]},
    "move":{"length":1,"tracks":[
      {"path":"","property":"position","keys":[[0,[0,0]],[1,[6,-3]]]},
      {"path":"","property":"rotation","keys":[[0,0],[1,180]]},
      {"path":"Shine","property":"color","keys":[[0,"#FF000000"],[1,[0,0,1,1]]]},
      {"path":"Shine","property":"active","keys":[[0,true],[0.5,false],[0.75,true]]}]},
    "pulse":{"length":0.25,"loop":true,"events":[{"time":0,"function":"Begin"},{"time":0.25,"function":"End"}]},
    "chain":{"length":0.1,"events":[{"time":0.05,"function":"Replay"},{"time":0.1,"function":"Never"}]}}},
  {"type":"AnimTestReceiver"}],
 "children":[{"name":"Shine","components":[{"type":"AnimTestTint"}]}]})";

// Builds a fresh ring from the prefab text for each test and drives frames by hand. The pointers
// refer to objects owned by the world, so they end with World::Reset.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Time::Reset();
        // The error list outlives a test, so old entries would be mistaken for errors of this
        // prefab.
        ClearLoadErrors();
        auto prefab = Prefab::FromText(kRing, "ring.json");
        ASSERT_TRUE(prefab);
        ring = Instantiate(*prefab);
        ASSERT_NE(ring, nullptr);
        anim = ring->GetComponent<Animator>();
        events = ring->GetComponent<AnimTestReceiver>();
        shine = ring->transform().Find("Shine") ? &ring->transform().Find("Shine")->gameObject() : nullptr;
        ASSERT_TRUE(anim && events && shine);
        Step(); // started
    }
    void TearDown() override { World::Reset(); }
    // Runs whole frames of 1/60 s. Time moves first, so that components see the new frame's time
    // and number, and destroyed objects go last, after the other phases have run. Tests count
    // frames from the call to Play, so this order decides which frame an event is recorded in.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Time::Advance(1.0 / 60.0);
            World::RunStarts();
            World::RunUpdate();
            World::RunRoutines();
            World::RunInvokes();
            World::RunLateUpdate();
            World::ApplyDestroys();
        }
    }
    float ScaleX() const { return ring->transform().localScale().x; }
    Color ShineColor() const { return shine->GetComponent<AnimTestTint>()->color; }

    GameObject* ring = nullptr;
    GameObject* shine = nullptr;
    Animator* anim = nullptr;
    AnimTestReceiver* events = nullptr;
};

TEST_F(AnimatorTest, HitStatePosesAtKeyTimesAndFiresItsEndEventOnce) {
    EXPECT_EQ(anim->currentState(), "idle") << "default state on enable";
    anim->Play("anim0");
    const long played = Time::frameCount();
    EXPECT_FLOAT_EQ(ScaleX(), 1.f);
    EXPECT_FLOAT_EQ(ShineColor().a, 0.f) << "the start pose is set at once";

    Step(6); // 0.1 s
    // Half way to the key at 0.2 s: 1 + 0.5 * 0.3 = 1.15.
    EXPECT_NEAR(ScaleX(), 1.15f, 1e-4);
    Step(6); // 0.2 s
    EXPECT_NEAR(ScaleX(), 1.3f, 1e-4);
    // The alpha track has its own keys, 0 to 1 over 0.3 s, so 0.2 s gives two thirds.
    EXPECT_NEAR(ShineColor().a, 2.f / 3.f, 1e-4);
    // That makes 23 frames, about 0.383 s, the last one before the event at 0.4 s.
    Step(11);
    EXPECT_TRUE(anim->IsPlaying("anim0"));
    EXPECT_EQ(events->Count("AnimComplete"), 0);
    Step(); // 0.4 s: the 24th frame after Play
    ASSERT_EQ(events->Count("AnimComplete"), 1);
    EXPECT_EQ(events->events.back().second, played + 24);
    EXPECT_FALSE(anim->IsPlaying("anim0"));
    // A finished state keeps its name and stays at normalized time 1; IsPlaying is what tells that
    // it has ended.
    EXPECT_EQ(anim->currentState(), "anim0");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.f);
    EXPECT_FLOAT_EQ(ShineColor().a, 1.f);

    // The finished clip leaves the object to game code.
    ring->transform().SetLocalScale({2, 2, 2});
    // If the animator still wrote its last pose, the scale would fall back from 2 to 1 here.
    Step(30);
    EXPECT_EQ(events->Count("AnimComplete"), 1);
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);

    anim->Play("anim0"); // again from the start
    EXPECT_FLOAT_EQ(ScaleX(), 1.f);
    Step(24);
    EXPECT_EQ(events->Count("AnimComplete"), 2);
}

TEST_F(AnimatorTest, EveryPropertyKindInterpolatesAndActiveSteps) {
    anim->Play("move");
    struct Sample {
        int frame;
        Vector3 pos;
        float rot;
        Color color;
        bool active;
    };
    // Values run linearly over one second: frame 15 is 0.25 s, so x is 6 * 0.25 = 1.5 and rotation
    // 180 * 0.25 = 45. The colour goes from red with alpha 0 to opaque blue. The active flag does
    // not blend but holds its last key: frame 44, at 0.733 s, is still off, and frame 45 reaches
    // the key at 0.75 s.
    const Sample samples[] = {
        {15, {1.5f, -0.75f}, 45, {0.75f, 0, 0.25f, 0.25f}, true},
        {30, {3, -1.5f}, 90, {0.5f, 0, 0.5f, 0.5f}, false},
        {44, {4.4f, -2.2f}, 132, {0.2667f, 0, 0.7333f, 0.7333f}, false},
        {45, {4.5f, -2.25f}, 135, {0.25f, 0, 0.75f, 0.75f}, true},
        {60, {6, -3}, 180, {0, 0, 1, 1}, true},
    };
    int at = 0;
    for (const Sample& s : samples) {
        // Sample frames are counted from Play, so only the difference is stepped.
        Step(s.frame - at);
        at = s.frame;
        SCOPED_TRACE(s.frame);
        const Vector3 p = ring->transform().localPosition();
        EXPECT_NEAR(p.x, s.pos.x, 1e-3);
        EXPECT_NEAR(p.y, s.pos.y, 1e-3);
        EXPECT_NEAR(ring->transform().localRotation(), s.rot, 1e-2);
        const Color c = ShineColor();
        EXPECT_NEAR(c.r, s.color.r, 1e-3);
        EXPECT_NEAR(c.b, s.color.b, 1e-3);
        EXPECT_NEAR(c.a, s.color.a, 1e-3) << "hex alpha 00 read as 0";
        EXPECT_EQ(shine->activeSelf(), s.active);
    }
}

TEST_F(AnimatorTest, LoopFiresEachEventOncePerPass) {
    anim->Play("pulse");
    const long played = Time::frameCount();
    Step(60); // four passes of 0.25 s
    std::vector<long> begins, ends;
    for (auto& [f, frame] : events->events) (f == "Begin" ? begins : ends).push_back(frame - played);
    // A pass of 0.25 s is 15 frames. The event at time 0 fires on the first frame after Play, not
    // inside Play; after that the end of one pass and the start of the next fall on the same
    // frame.
    EXPECT_EQ(begins, (std::vector<long>{1, 15, 30, 45, 60}));
    EXPECT_EQ(ends, (std::vector<long>{15, 30, 45, 60}));
    EXPECT_TRUE(anim->IsPlaying("pulse"));
    // Normalized time keeps counting whole passes in a loop instead of wrapping to 0.
    EXPECT_NEAR(anim->normalizedTime(), 4.f, 1e-4);
}

TEST_F(AnimatorTest, SwitchingStatesDropsTheOldStatesEvents) {
    anim->Play("anim0");
    Step(12);
    anim->Play("pulse");
    EXPECT_EQ(anim->currentState(), "pulse");
    EXPECT_FLOAT_EQ(ScaleX(), 1.3f) << "a state without a scale track leaves the scale";
    // The dropped state had 12 frames left, so 30 would have been enough for its end event to show
    // up.
    Step(30);
    EXPECT_EQ(events->Count("AnimComplete"), 0);

    // An event whose receiver plays another state ends the pass: later events do not fire.
    anim->Play("chain");
    // "Replay" is due at 0.05 s, the third frame, and switches to "idle"; "Never" would be due on
    // the sixth, well within these twelve.
    Step(12);
    EXPECT_EQ(events->Count("Replay"), 1);
    EXPECT_EQ(events->Count("Never"), 0);
    EXPECT_EQ(anim->currentState(), "idle");

    anim->Play("missing");
    EXPECT_EQ(anim->currentState(), "idle") << "an unknown state changes nothing";
}

TEST_F(AnimatorTest, SwitchedOffAnimatorIsFrozenAndRestartsItsDefaultWhenOn) {
    anim->Play("anim0");
    Step(6);
    const float frozen = ScaleX();
    anim->SetEnabled(false);
    // Only 18 frames were left in the clip, so an animator that kept running would have finished
    // it.
    Step(60);
    EXPECT_FLOAT_EQ(ScaleX(), frozen);
    EXPECT_EQ(events->Count("AnimComplete"), 0);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->currentState(), "idle") << "enabling plays the default state";

    anim->playOnEnable = false;
    anim->Play("anim0");
    Step(6);
    anim->SetEnabled(false);
    Step(10);
    anim->SetEnabled(true);
    // Six frames before the switch-off and 17 after make 23, one short of the end. The 10 frames
    // spent switched off do not count.
    Step(17);
    EXPECT_EQ(events->Count("AnimComplete"), 0);
    Step();
    EXPECT_EQ(events->Count("AnimComplete"), 1) << "without playOnEnable it resumes where it stopped";

    anim->speed = 0.5f;
    anim->Play("anim0");
    // At half speed the 0.4 s clip takes 0.8 s, which is 48 frames.
    Step(47);
    EXPECT_EQ(events->Count("AnimComplete"), 1);
    Step();
    EXPECT_EQ(events->Count("AnimComplete"), 2) << "half speed takes twice the frames";
}

TEST_F(AnimatorTest, PlayOrderWithinAFrameDoesNotShiftEvents) {
    // A component earlier and one later in the frame both play on the same frame.
    struct Player : Component {
        Animator* target = nullptr;
        bool go = false;
        // Clearing the flag makes it play once; otherwise each frame would restart the clip.
        void Update() override {
            if (go) target->Play("anim0");
            go = false;
        }
    };
    // `early` updates before the animator it plays; `ring`'s animator updates before `after`.
    auto prefab = Prefab::FromText(kRing, "ring.json");
    Player* early = GameObject::Create("Early")->AddComponent<Player>();
    GameObject* late = Instantiate(*prefab);
    early->target = late->GetComponent<Animator>();
    Player* after = GameObject::Create("After")->AddComponent<Player>();
    after->target = anim;
    // Lets the new objects start first, so that both plays happen in an ordinary frame.
    Step();
    early->go = after->go = true;
    Step();
    const long played = Time::frameCount();
    // The animator played by the earlier component still updates in the same frame, the other has
    // already done so. If that update moved the clip on, the first would fire its event a frame
    // sooner, at 23 instead of 24.
    Step(24);
    auto* lateEvents = late->GetComponent<AnimTestReceiver>();
    ASSERT_EQ(events->events.size(), 1u);
    ASSERT_EQ(lateEvents->events.size(), 1u);
    EXPECT_EQ(events->events[0].second, played + 24);
    EXPECT_EQ(lateEvents->events[0].second, played + 24);
}

TEST_F(AnimatorTest, BadDataIsReportedByFieldAndTheRestPlays) {
    auto prefab = Prefab::FromText(R"({"name":"Bad","components":[
      {"type":"Animator","defaultState":"gone","states":{
        "s":{"length":0.1,"tracks":[
          {"path":"","property":"wobble","keys":[[0,1]]},
          {"path":"","property":"scale","keys":[[0,"big"],[0.1,[2,2]]]},
          {"path":"Nowhere","property":"position","keys":[[0,[1,1]]]},
          {"path":"","property":"alpha","keys":[[0,0.5]]}],
         "events":[{"time":0.1},{"time":0.1,"function":"Nobody"}]}}}]})",
                                   "bad.json");
    ASSERT_TRUE(prefab);
    rendertest::LogCapture log;
    GameObject* bad = Instantiate(*prefab);
    ASSERT_NE(bad, nullptr);
    std::string errors;
    for (auto& e : RecentLoadErrors()) errors += e + "\n";
    // Errors name the field by its path and index: an unknown property, a key that is text instead
    // of a vector, an event without a function, and a default state that does not exist.
    EXPECT_NE(errors.find("states.s.tracks[0].property"), std::string::npos) << errors;
    EXPECT_NE(errors.find("states.s.tracks[1].keys[0]"), std::string::npos) << errors;
    EXPECT_NE(errors.find("states.s.events[0]"), std::string::npos) << errors;
    EXPECT_NE(errors.find("defaultState"), std::string::npos) << errors;

    auto* a = bad->GetComponent<Animator>();
    a->Play("s");
    Step(10);
    // With the key at 0 rejected, the one at 0.1 s is all the track has. Its two numbers set x and
    // y, and z stays 1.
    EXPECT_EQ(bad->transform().localScale(), Vector3(2, 2, 1)) << "the good key of a track is kept";
    // These faults depend on the object rather than on the text alone: no child of that name,
    // nothing to take the alpha, no receiver for the event. They are looked for in the log.
    EXPECT_TRUE(log.Count("Nowhere") > 0);
    EXPECT_TRUE(log.Count("nothing with a colour") > 0);
    EXPECT_TRUE(log.Count("'Nobody'") > 0);

    // A second copy of the same data says so again.
    ClearLoadErrors();
    // Instantiating again must repeat the report, even if the states are not read a second time.
    ASSERT_NE(Instantiate(*prefab), nullptr);
    errors.clear();
    for (auto& e : RecentLoadErrors()) errors += e + "\n";
    EXPECT_NE(errors.find("states.s.tracks[1].keys[0]"), std::string::npos) << errors;
}

// Copies of one prefab share what was read of its states; other data, even at a freed one's
// place, is read for itself.
TEST_F(AnimatorTest, EveryCopyPlaysItsOwnDataThoughStatesAreReadOnce) {
    auto prefab = Prefab::FromText(kRing, "ring.json");
    ASSERT_TRUE(prefab);
    GameObject* twin = Instantiate(*prefab);
    auto* twinAnim = twin->GetComponent<Animator>();
    ASSERT_TRUE(twinAnim && twinAnim->HasState("pulse") && twinAnim->HasState("chain"));
    Step();
    twinAnim->Play("anim0");
    Step(12);
    // The fixture's own ring has not been played, so the twin moves by itself although both come
    // from the same text.
    EXPECT_NEAR(twin->transform().localScale().x, 1.3f, 1e-4);

    for (float peak : {2.f, 3.f, 4.f}) {
        std::string text = kRing;
        const std::string from = "[0.2,[1.3,1.3,1]]";
        // Only the peak of the scale track changes, while the name "ring.json" stays the same, so
        // states told apart by name would give the wrong scale.
        text.replace(text.find(from), from.size(), "[0.2,[" + std::to_string(peak) + ",1,1]]");
        prefab = Prefab::FromText(text, "ring.json");
        ASSERT_TRUE(prefab);
        GameObject* copy = Instantiate(*prefab);
        Step();
        copy->GetComponent<Animator>()->Play("anim0");
        Step(12);
        EXPECT_NEAR(copy->transform().localScale().x, peak, 1e-4);
        // The object is removed during the Step below, after the prefab is let go. If the next
        // prefab landed at the same address, states remembered by address alone would give a peak
        // of 2 where 3 is expected.
        Destroy(copy); // its document goes with the prefab; the next one may take its memory
        prefab.reset();
        Step();
    }
}

} // namespace
