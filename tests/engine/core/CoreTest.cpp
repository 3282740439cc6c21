// The object model through the real frame loop: lifecycle order, deferred destroy, weak
// references across scene loads, routines and delayed calls, data loading and its errors.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

namespace {

// Shared by the Recorder instances in the process, in call order. Entries are the hook name, a
// space and the component's label, such as "Awake A", and the tests search for that exact text.
std::vector<std::string> g_log;

// The lifecycle hooks log unconditionally, while the three per-frame hooks log only once a test
// sets logFrames, so stepping many frames does not bury the lifecycle entries.
class Recorder : public Component {
public:
    std::string label;
    Ref<GameObject> target;
    Ref<GameObject> other;
    int count = 0;
    // Not read from scene data, so it stays off until a test turns it on for one instance; only
    // that instance then adds frame entries.
    bool logFrames = false;

    // The keys match what the fixture data and the inline JSON below use. The "count" key is the
    // one that exercises wrong types and out-of-range numbers, and "target" the one that exercises
    // unresolvable paths.
    void Read(PropertyReader& r) override {
        label = r.String("label");
        count = r.Int("count");
        r.Ref("target", target);
        r.Ref("other", other);
    }
    void Awake() override { g_log.push_back("Awake " + label); }
    void OnEnable() override { g_log.push_back("OnEnable " + label); }
    void Start() override { g_log.push_back("Start " + label); }
    void FixedUpdate() override {
        if (logFrames) g_log.push_back("FixedUpdate " + label);
    }
    void Update() override {
        if (logFrames) g_log.push_back("Update " + label);
    }
    void LateUpdate() override {
        if (logFrames) g_log.push_back("LateUpdate " + label);
    }
    void OnDisable() override { g_log.push_back("OnDisable " + label); }
    void OnDestroy() override { g_log.push_back("OnDestroy " + label); }
};
// Makes the type name "Recorder" usable in scene and prefab data; a name that is not registered is
// reported as an unknown component type, as the Broken scene shows.
ENGINE_REGISTER_COMPONENT(Recorder);

HarnessOptions Fixture(std::string scene = "First") {
    HarnessOptions o;
    o.assetsDir = std::filesystem::path(CARROM_SOURCE_DIR) / "tests/engine/core/fixtures/assets";
    o.scene = std::move(scene);
    return o;
}

// A missing entry gives npos, the largest size_t, so it compares as later than any entry present.
// A missing left-hand entry therefore fails an EXPECT_LT.
size_t IndexOf(const std::string& entry) {
    auto it = std::find(g_log.begin(), g_log.end(), entry);
    return it == g_log.end() ? std::string::npos : static_cast<size_t>(it - g_log.begin());
}

class CoreTest : public ::testing::Test {
protected:
    // The log is global and outlives each test, so whatever an earlier test left in it has to go
    // before the next one counts or orders entries.
    void SetUp() override { g_log.clear(); }
};

TEST_F(CoreTest, EveryAwakeRunsBeforeAnyStartAndInactiveObjectsWait) {
    Harness h(Fixture());
    ASSERT_TRUE(h.ok());
    h.Step();
    // firstStart begins one past the last index so that std::min can only lower it to a real Start
    // entry.
    size_t lastAwake = 0, firstStart = g_log.size();
    for (size_t i = 0; i < g_log.size(); ++i) {
        // rfind with position 0 can match only at the beginning of the string, so this is a prefix
        // test and labels containing "Awake" do not count.
        if (g_log[i].rfind("Awake", 0) == 0) lastAwake = i;
        if (g_log[i].rfind("Start", 0) == 0) firstStart = std::min(firstStart, i);
    }
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("Awake A"), IndexOf("OnEnable A"));
    EXPECT_EQ(IndexOf("Awake Grand"), std::string::npos) << "an inactive object is not woken";
    EXPECT_EQ(h.Find("A/Child/Grand"), nullptr) << "searches skip inactive objects";

    GameObject* child = h.Find("A/Child");
    ASSERT_NE(child, nullptr);
    // Grand is reached through its parent's transform because Find skips inactive objects.
    // Switching it on wakes it inside this call, before any further frame, whereas its Start is
    // looked for only after the next Step.
    child->transform().GetChild(0)->gameObject().SetActive(true);
    EXPECT_NE(IndexOf("Awake Grand"), std::string::npos);
    h.Step();
    EXPECT_NE(IndexOf("Start Grand"), std::string::npos);
}

TEST_F(CoreTest, FramePhasesRunInOrder) {
    Harness h(Fixture());
    // This first frame gets the Start calls out of the way; with the log cleared afterwards, the
    // next frame leaves exactly the three per-frame entries.
    h.Step();
    h.Find("A")->GetComponent<Recorder>()->logFrames = true;
    g_log.clear();
    h.Step();
    ASSERT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "FixedUpdate A");
    EXPECT_EQ(g_log[1], "Update A");
    EXPECT_EQ(g_log[2], "LateUpdate A");
}

// Overrides only some per-frame hooks; the frame loop learns which ones a class leaves empty.
class LateCounter : public Component {
public:
    // Counts the frames in which this instance was reached, so a skipped or doubled call shows up
    // as a wrong total.
    int late = 0;
    void LateUpdate() override { ++late; }
};

// The frame loop keeps its list of components between frames; objects and components added,
// switched off or destroyed between and during frames must be seen at once.
TEST_F(CoreTest, PerFrameHooksFollowObjectsAddedAndRemovedBetweenFrames) {
    Harness h(Fixture());
    ASSERT_TRUE(h.ok());
    h.Step();
    GameObject* first = GameObject::Create("first");
    auto* a = first->AddComponent<LateCounter>();
    // The running totals for a are 3 after these frames, 5 after two more, still 5 after the
    // inactive frame, and 7 at the end. The component b joins after the first three frames and so
    // ends at 2 + 0 + 2 = 4.
    h.Step(3);
    EXPECT_EQ(a->late, 3);
    auto* b = first->AddComponent<LateCounter>();  // a second component on a live object
    GameObject* second = GameObject::Create("second");
    auto* c = second->AddComponent<LateCounter>();
    h.Step(2);
    EXPECT_EQ(a->late, 5);
    EXPECT_EQ(b->late, 2);
    EXPECT_EQ(c->late, 2);
    first->SetActive(false);
    h.Step();
    EXPECT_EQ(a->late, 5) << "an inactive object is skipped";
    first->SetActive(true);
    // From the next frame on, c belongs to a destroyed object, so its counter must not be read
    // again.
    Destroy(second);
    h.Step(2);
    EXPECT_EQ(a->late, 7);
    EXPECT_EQ(b->late, 4);
    EXPECT_EQ(h.Find("second"), nullptr);
    // The fixture's recorder still gets every hook it fills in.
    h.Find("A")->GetComponent<Recorder>()->logFrames = true;
    g_log.clear();
    h.Step();
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(CoreTest, ReferencesResolveAfterTheTreeAndPrefabOverridesApply) {
    Harness h(Fixture());
    // No frame has been stepped yet: references between objects already have to be in place once
    // the harness has loaded the scene.
    auto* b = h.Find("B")->GetComponent<Recorder>();
    EXPECT_EQ(b->target.get(), h.Find("A/Child"));
    EXPECT_EQ(b->other.get(), h.Find("A"));
    GameObject* w = h.Find("W1");
    ASSERT_NE(w, nullptr) << "instance takes the overriding name";
    auto* knob = h.Find("W1/Knob")->GetComponent<Recorder>();
    EXPECT_EQ(knob->label, "knob-override");
    EXPECT_EQ(knob->target.get(), w) << "'.' is the prefab instance root";
    EXPECT_EQ(w->GetComponent<Recorder>()->target.get(), h.Find("W1/Knob"));

    Transform& bt = h.Find("B")->transform();
    EXPECT_FLOAT_EQ(bt.rotation(), 90.f);
    EXPECT_EQ(bt.position(), Vector3(1, 2, 3));
}

TEST_F(CoreTest, InstantiateCopiesWithCloneSuffixAndOwnReferences) {
    Harness h(Fixture());
    auto prefab = Prefab::Load("Prefabs/Widget");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(*prefab, Vector3{3, 0, 0}, 45);
    GameObject* b = Instantiate(*prefab);
    EXPECT_EQ(a->name(), "Widget(Clone)");
    // The reference has to point at this copy's own child. The comparison with b below makes sure
    // that two instances do not share one target.
    EXPECT_EQ(a->GetComponent<Recorder>()->target.get(), &a->transform().GetChild(0)->gameObject());
    EXPECT_NE(a->GetComponent<Recorder>()->target.get(), b->GetComponent<Recorder>()->target.get());
    // The child sits 0.5 along its parent's x axis. 0.785398 is 45 degrees in radians, so the
    // expected world x is 3 + 0.5 * 0.7071, about 3.354.
    EXPECT_NEAR(a->transform().GetChild(0)->position().x, 3 + 0.5f * std::cos(0.785398f), 1e-4);
    // Copying a live object rather than a prefab appends the suffix to the name it already has,
    // and without a position argument the copy stays where its source is.
    GameObject* c = Instantiate(a);
    EXPECT_EQ(c->name(), "Widget(Clone)(Clone)");
    EXPECT_EQ(c->transform().position(), a->transform().position());
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Harness h(Fixture());
    h.Step();
    GameObject* a = h.Find("A");
    // The Ref turns false when its object dies, whereas the raw pointer a gives no sign of it and
    // must not be dereferenced after the Step below.
    Ref<GameObject> ref = a;
    Ref<Recorder> childRec = h.Find("A/Child")->GetComponent<Recorder>();
    Destroy(a);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(h.Find("A"), a);
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRec) << "children go with their parent";
    EXPECT_EQ(h.Find("A"), nullptr);
    EXPECT_LT(IndexOf("OnDestroy A/Child"), IndexOf("OnDestroy A"));

    Ref<GameObject> b = h.Find("B");
    // Half a second is 30 frames here. The checks fall at 29 and 31 frames, one on each side, so
    // the exact frame of the destroy is left open.
    Destroy(b.get(), 0.5f);
    h.Step(29);
    EXPECT_TRUE(b);
    h.Step(2);
    EXPECT_FALSE(b);
}

TEST_F(CoreTest, SceneLoadEndsObjectsButKeepsDontDestroyOnLoad) {
    Harness h(Fixture());
    h.Step();
    Ref<GameObject> a = h.Find("A");
    Ref<GameObject> b = h.Find("B");
    DontDestroyOnLoad(b.get());
    SceneManager::LoadScene("Second");
    // Zero frames are run, so the requested load is still pending and the old scene's objects are
    // alive; the swap happens within the next real Step.
    h.Step(0);
    EXPECT_TRUE(a);
    h.Step();
    EXPECT_FALSE(a) << "the old scene's objects are gone";
    EXPECT_TRUE(b);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(h.Find("C"), nullptr);
    // Scenes can also be loaded by build index: First is 0 and Second is 1. First brings its own B
    // again, so the kept object is followed through its Ref and not looked up by name.
    SceneManager::LoadScene(0);
    h.Step();
    EXPECT_TRUE(b);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
}

TEST_F(CoreTest, ASceneThatCannotBeReadKeepsTheCurrentSceneAndSaysWhy) {
    Harness h(Fixture());
    h.Step();
    Ref<GameObject> a = h.Find("A");
    struct Case {
        const char* scene;
        const char* log;
    };
    for (const Case& c : {Case{"Missing", "Scenes/Missing: scene file not found or unreadable; staying in 'First'"},
                          Case{"Garbled", "Scenes/Garbled: not valid JSON; staying in 'First'"}}) {
        // Without this, a message from the previous case could satisfy the check for the current
        // one.
        h.ClearLogs();
        SceneManager::LoadScene(c.scene);
        h.Step(2);
        EXPECT_TRUE(a) << c.scene << ": the playing scene's objects stay";
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First") << c.scene;
        EXPECT_TRUE(h.LogContains(c.log)) << c.scene;
        // LoadScene only queues the request, so its failure shows in the log; LoadSceneNow reports
        // failure through its return value. Neither may touch the playing scene.
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene));
        EXPECT_TRUE(a) << c.scene;
    }
    // The scene still works afterwards.
    SceneManager::LoadScene("Second");
    h.Step();
    EXPECT_FALSE(a);
    EXPECT_NE(h.Find("C"), nullptr);
}

// The reference is kept across the suspensions, so the vector has to outlive the routine. Frame
// numbers are part of the entries so that a test can check when each step resumed, not just that
// it did.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await NextFrame{};
    out.push_back("next " + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.5f};
    out.push_back("half " + std::to_string(Time::frameCount()));
}

// Awaiting Steps runs it straight away up to its first wait, and "after" is added only when Steps
// has finished.
Routine Outer(std::vector<std::string>& out) {
    out.push_back("outer");
    co_await Steps(out);
    out.push_back("after " + std::to_string(Time::frameCount()));
}

TEST_F(CoreTest, RoutinesWaitFramesSecondsAndOtherRoutines) {
    Harness h(Fixture());
    h.Step();
    auto* rec = h.Find("A")->GetComponent<Recorder>();
    std::vector<std::string> out;
    long start = Time::frameCount();
    // "outer" and "begin" are logged inside this call. One frame later comes "next" at start + 1,
    // then 30 frames of waiting give "half" and "after" at start + 31, well within the 40 steps.
    rec->StartRoutine(Outer(out));
    ASSERT_EQ(out.size(), 2u) << "the first step runs at once";
    h.Step(40);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[2], "next " + std::to_string(start + 1));
    EXPECT_EQ(out[3], "half " + std::to_string(start + 31)) << "0.5 s is 30 frames";
    EXPECT_EQ(out[4], "after " + std::to_string(start + 31)) << "the caller goes on in the same frame";
}

TEST_F(CoreTest, RoutinesAndDelayedCallsEndWithTheirObject) {
    Harness h(Fixture());
    h.Step();
    auto* a = h.Find("A")->GetComponent<Recorder>();
    auto* b = h.Find("B")->GetComponent<Recorder>();
    std::vector<std::string> out;
    // The object lives until the end of the coming frame, so this routine logs "begin" now and
    // "next" in that frame. The half-second wait never completes, which leaves two entries.
    a->StartRoutine(Steps(out));
    int calls = 0, bCalls = 0;
    a->Invoke("ping", 0.25f, [&] { ++calls; });
    b->Invoke("pong", 0.25f, [&] { ++bCalls; });
    // Adding 100 instead of 1 makes a call that slipped past the cancel recognisable: bCalls would
    // be 101 rather than 1.
    b->Invoke("cancelled", 0.25f, [&] { bCalls += 100; });
    b->CancelInvoke("cancelled");
    // The delayed call on a is due after 0.25 s, about 15 frames, long after its object is gone,
    // so calls stays 0. The same delay on b runs out normally.
    Destroy(&a->gameObject());
    h.Step(40);
    EXPECT_EQ(out.size(), 2u) << "it runs in the frame its object dies in, never after";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bCalls, 1);

    std::vector<std::string> out2;
    b->StartRoutine(Steps(out2));
    // Stopped before any frame passes, the routine has logged only "begin", although its object
    // lives on.
    b->StopAllRoutines();
    h.Step(40);
    EXPECT_EQ(out2.size(), 1u);
}

TEST_F(CoreTest, BrokenDataIsReportedWithFileAndFieldAndTheRestLoads) {
    Harness h(Fixture("Broken"));
    ASSERT_TRUE(h.ok());
    EXPECT_NE(h.Find("Ok"), nullptr);
    auto* bad = h.Find("Bad")->GetComponent<Recorder>();
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->count, 0) << "a wrong type gives the default";
    // Indices count from 0 over the entries as written in the data. The unknown type keeps its
    // place as components[0], so the Recorder after it is still reported as components[1].
    EXPECT_TRUE(h.LogContains("Scenes/Broken: objects[1].components[0].type: unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(h.LogContains("Scenes/Broken: objects[1].components[1](Recorder).target: no object at path 'Nowhere/At/All'"));
    EXPECT_TRUE(h.LogContains("objects[1].components[1](Recorder).count: expected a number"));

    // A prefab that cannot be parsed or found gives null and a log message, unlike a bad field,
    // which costs only that field or component.
    EXPECT_EQ(Prefab::Load("Prefabs/Malformed"), nullptr);
    EXPECT_TRUE(h.LogContains("Prefabs/Malformed: not valid JSON"));
    EXPECT_EQ(Prefab::Load("Prefabs/Absent"), nullptr);
    EXPECT_TRUE(h.LogContains("Prefabs/Absent"));
    EXPECT_FALSE(h.LoadScene("Missing"));
    EXPECT_FALSE(h.LoadScene("NotInTable"));
}

// Values of the wrong kind where a name or a number belongs, and nesting no file of ours has:
// each is reported with the field and the rest is built.
TEST_F(CoreTest, BadNamesNumbersAndNestingInPrefabsAreReported) {
    Harness h(Fixture());
    ASSERT_TRUE(h.ok());
    struct Case {
        std::string text;
        // Empty means that no message is checked. If the case also has a Recorder, its count must
        // then be INT32_MAX instead of the default 0.
        std::string logged;
    };
    // The numbers cover three outcomes: 1e999 is beyond the range of a double and is reported,
    // 1e300 fits a double but is reported too, and 1e20 is accepted and clamped to INT32_MAX. Each
    // case has a child named Kid that must survive the bad field.
    const Case cases[] = {
        {R"({"name":7,"children":[{"name":"Kid"}]})", "root.name: expected a string"},
        {R"({"name":null,"children":[{"name":"Kid"}]})", "root.name: expected a string"},
        {R"({"name":["a"],"children":[{"name":"Kid"}]})", "root.name: expected a string"},
        {R"({"name":"P","children":[{"name":{"x":1}},{"name":"Kid"}]})", "children[0].name: expected a string"},
        {R"({"name":"P","transform":{"position":[1e999,2]},"children":[{"name":"Kid"}]})", "transform.position"},
        {R"({"name":"P","components":[{"type":"Recorder","count":-1e999}],"children":[{"name":"Kid"}]})",
         "count: expected a number"},
        {R"({"name":"P","components":[{"type":"Recorder","count":1e300}],"children":[{"name":"Kid"}]})",
         "count: expected a number"},
        {R"({"name":"P","components":[{"type":"Recorder","count":1e20}],"children":[{"name":"Kid"}]})", ""},
        {R"({"name":"P","__scope":"yes","children":[{"name":"Kid"}]})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        h.ClearLogs();
        // The second argument stands in for the file name in messages, as the "Prefabs/Deep" check
        // below shows.
        auto prefab = Prefab::FromText(c.text, "Prefabs/Test");
        ASSERT_NE(prefab, nullptr);
        GameObject* g = Instantiate(*prefab);
        ASSERT_NE(g, nullptr);
        EXPECT_NE(g->transform().Find("Kid"), nullptr) << "the rest is built";
        if (!c.logged.empty()) {
            EXPECT_TRUE(h.LogContains(c.logged));
        }
        // Only the cases that list a Recorder get here; the others have no count to check.
        if (auto* r = g->GetComponent<Recorder>()) {
            EXPECT_EQ(r->count, c.logged.empty() ? INT32_MAX : 0) << "clamped, or the default";
        }
        // The destroy is deferred, so the frame is needed to clear this instance away before the
        // next case builds its own.
        Destroy(g);
        h.Step();
    }

    std::string deep;
    // Each piece opens an object and an array, so the text opens 200000 levels. The parser must
    // give up on depth, and the result is null rather than a partly built prefab.
    for (int i = 0; i < 100000; ++i) deep += R"({"name":"n","children":[)";
    deep += std::string(100000, ']') + std::string(100000, '}');
    h.ClearLogs();
    EXPECT_EQ(Prefab::FromText(deep, "Prefabs/Deep"), nullptr);
    EXPECT_TRUE(h.LogContains("Prefabs/Deep: not valid JSON: nested deeper"));
    h.Step();
}

TEST(TransformTest, WorldAndLocalValuesFollowTheHierarchy) {
    GameObject parent("p"), child("c");
    parent.transform().SetLocalPosition({2, 0, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    // Passing false keeps the child's local values and lets its world values change; the call
    // without this argument further down keeps the world values instead.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({1, 0, 0});
    // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by
    // the parent's (2, 0, 0), which gives (2, 2, 0).
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);
    // The same steps backwards: the world origin less (2, 0, 0) is (-2, 0, 0), turned back by 90
    // degrees it is (0, 2, 0), and divided by the scale of 2 it is (0, 1, 0).
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 1, 1e-5);
    child.transform().SetRotation(-30);
    EXPECT_FLOAT_EQ(child.transform().rotation(), 330) << "rotation is normalised to [0, 360)";
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_EQ(child.transform().lossyScale(), Vector3(2, 2, 1)) << "world values kept when re-parented";
}

// Activity is remembered between changes; every kind of change must be seen at once.
TEST(TransformTest, ActivityFollowsFlagsAndParentsAsTheyChange) {
    // The objects live on the stack without a harness or scene, and are destroyed in reverse
    // order, so leaf goes before mid and mid before root.
    GameObject root("root"), mid("mid"), leaf("leaf"), other("other");
    mid.transform().SetParent(&root.transform(), false);
    leaf.transform().SetParent(&mid.transform(), false);
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "an ancestor switched off";
    // The leaf's own flag is never changed in this test; each change in its result comes from an
    // ancestor's flag or from a new parent.
    leaf.transform().SetParent(&other.transform(), false);
    EXPECT_TRUE(leaf.activeInHierarchy()) << "moved out from under it";
    other.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    leaf.transform().SetParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy()) << "made a root";
    leaf.transform().SetParent(&mid.transform(), false);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "back under the switched-off root";
    {
        GameObject gate("gate");
        gate.SetActive(false);
        // Switched back on first, so that the gate is the only thing that can make it inactive.
        other.SetActive(true);
        other.transform().SetParent(&gate.transform(), false);
        EXPECT_FALSE(other.activeInHierarchy());
    }
    EXPECT_TRUE(other.activeInHierarchy()) << "its switched-off parent is gone";
    // With root on again, the whole chain of root, mid and leaf is on, so the remembered
    // "inactive" two levels down has to be dropped.
    root.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
}

} // namespace
