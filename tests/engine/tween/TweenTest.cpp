// Tweens in the frame order: end values, completions, chaining from a completion, cancelling,
// owners that go away, delays.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// World, Time and Tween keep static state, so it is reset on both sides of a test. Callbacks here
// capture test locals by reference, and a tween left over for a later test would call into
// variables that are gone.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        World::Reset();
        Time::Reset();
        Tween::Reset();
    }
    // One frame of the loop, in its order.
    static void Step(int frames = 1) {
        // The order matters to the expected counts: tweens advance after the updates and before
        // ApplyDestroys, so an object destroyed earlier in a frame still gets that frame's tween
        // step.
        for (int i = 0; i < frames; ++i) {
            Time::Advance(1.0 / 60.0);
            World::RunStarts();
            World::RunUpdate();
            World::RunRoutines();
            World::RunInvokes();
            Tween::Advance(Time::deltaTime());
            World::RunLateUpdate();
            World::ApplyDestroys();
        }
    }
};

TEST_F(TweenTest, ScaleEndsExactlyOnItsLastFrameThenCompletesOnce) {
    GameObject* sign = GameObject::Create("FoulSign");
    int completions = 0;
    Vector3 atCompletion;
    // At 1/60 s per step, 0.5 s takes 30 frames. The test stops after 15, 29 and 30 of them.
    auto t = Tween::Scale(*sign, {2, 3, 1}, 0.5f);
    t->OnComplete([&] {
        ++completions;
        atCompletion = sign->transform().localScale();
    });

    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so from scale 1 x reaches 1 + 0.75 * 1 =
    // 1.75 and y reaches 1 + 0.75 * 2 = 2.5.
    Step(15);
    // Default easing is out-quad: halfway in time is three quarters of the way.
    EXPECT_NEAR(sign->transform().localScale().x, 1.75f, 1e-4);
    EXPECT_NEAR(sign->transform().localScale().y, 2.5f, 1e-4);
    Step(14);
    EXPECT_FALSE(t->done());
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_TRUE(t->done());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(atCompletion, Vector3(2, 3, 1)) << "exact end value before the completion runs";
    // Further frames must neither repeat the completion nor keep the finished tween in the count.
    Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(e, -1), 0, 1e-6) << "clamped";
    }
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
    // OutBack may exceed 1 before it settles, so code that uses an eased value cannot assume it
    // stays between 0 and 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f) << "overshoots on the way";
}

TEST_F(TweenTest, ValueTweensAndAChainStartedFromACompletion) {
    // Grow a sign from zero, shrink it back, then finish: two tweens of 0.5 s back to back.
    GameObject* sign = GameObject::Create("FoulSign");
    sign->transform().SetLocalScale({0, 0, 0});
    std::vector<Vector2> seen;
    bool finished = false;
    long finishedFrame = 0;
    Tween::Value(*sign, Vector2{0, 0}, Vector2{1, 2}, 0.5f, [&](Vector2 v) { seen.push_back(v); })
        ->SetEase(Ease::Linear)
        .OnComplete([&] {
            Tween::Scale(*sign, {0, 0, 0}, 0.5f)->OnComplete([&] {
                finished = true;
                finishedFrame = Time::frameCount();
            });
        });
    Step(120);
    // One call per frame for 30 frames, none after the end. Index 14 is the 15th call, at 0.25 s
    // of 0.5 s, hence x = 0.5.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14].x, 0.5f, 1e-4);
    EXPECT_EQ(seen.back(), Vector2(1, 2));
    EXPECT_TRUE(finished);
    // The first tween ends in frame 30 and the second uses frames 31 to 60. Had it also been
    // advanced in the frame that created it, it would end in frame 59.
    EXPECT_EQ(finishedFrame, 60) << "a tween made in a completion starts on the next frame";

    float last = -1;
    Tween::Value(*sign, 5.f, -5.f, 0.f, [&](float v) { last = v; });
    Step();
    EXPECT_EQ(last, -5.f) << "zero duration: the end value on the first step";
}

TEST_F(TweenTest, CancelledTweensStopWhereTheyAreWithoutCompletion) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int completions = 0;
    auto ta = Tween::MoveLocal(*a, {10, 0, 0}, 1.f);
    ta->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween::Scale(*a, {4, 4, 4}, 1.f)->OnComplete([&] { ++completions; });
    Tween::MoveLocal(*b, {0, 10, 0}, 1.f)->OnComplete([&] { ++completions; });

    Step(30);
    // Linear over 60 frames, so after 30 the object is halfway to 10, at x = 5. Cancelling must
    // leave it there, neither jumping to the end nor going back.
    ta->Cancel();
    const Vector3 at = a->transform().localPosition();
    EXPECT_NEAR(at.x, 5.f, 1e-3);
    Tween::CancelAll(*a);
    Step(60);
    EXPECT_EQ(a->transform().localPosition(), at);
    EXPECT_LT(a->transform().localScale().x, 4.f);
    EXPECT_EQ(b->transform().localPosition(), Vector3(0, 10, 0)) << "another object's tween goes on";
    // Only b's tween completes; the two on a were cancelled, one through its handle and one
    // through CancelAll.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedOwnerEndsItsTweensSilently) {
    GameObject* owner = GameObject::Create("Popup");
    int updates = 0, completions = 0;
    Tween::Value(*owner, 0.f, 1.f, 0.5f, [&](float) { ++updates; })->OnComplete([&] { ++completions; });
    Step(10);
    Destroy(owner);
    Step(60);
    // Ten steps before Destroy and one more in the frame that removes the object at its end, then
    // none.
    EXPECT_EQ(updates, 11) << "the object lives to the end of the frame it is destroyed in";
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayIsOver) {
    GameObject* g = GameObject::Create("G");
    bool done = false;
    Tween::Scale(*g, {3, 3, 3}, 0.5f)->SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // The delay of 0.25 s is 15 frames, so one frame of it is left here.
    Step(14);
    g->transform().SetLocalScale({2, 2, 2}); // changed during the delay
    Step();
    EXPECT_EQ(g->transform().localScale(), Vector3(2, 2, 2)) << "started this frame at zero progress";
    // Halfway through the 30 frames between the start value 2 and the target 3, so 2.5. A start
    // read when the tween was created, at scale 1, would give 2 instead.
    Step(15);
    EXPECT_NEAR(g->transform().localScale().x, 2.5f, 1e-4);
    // This makes 29 of the 30 frames, so the completion must wait for the single step below.
    Step(14);
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(g->transform().localScale(), Vector3(3, 3, 3));
}

} // namespace
