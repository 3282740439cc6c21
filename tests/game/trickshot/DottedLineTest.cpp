// The dotted aim line the classic match draws each frame: dot counts, places and colours of the
// coloured and the faint line, the end point, and the clearing at every physics step.
#include "BoardFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "game/trickshot/DottedLine.h"

namespace boardtest {

class DottedLineTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        OpenLevel(1);
        engine::GameObject* g = engine::GameObject::Create("Aim");
        line = g->AddComponent<Carrom::DottedLine>();
        line->Delta = 0.1f;
        line->Size = 0.5f;
        line->Dot = engine::Sprite::Load("Sprites/Classic/dot");
    }
    static std::vector<engine::GameObject*> Live(const std::vector<engine::Ref<engine::GameObject>>& dots) {
        std::vector<engine::GameObject*> out;
        for (auto& d : dots)
            if (d) out.push_back(d.get());
        return out;
    }
    static engine::Color ColorOf(engine::GameObject* dot) { return dot->GetComponent<engine::SpriteRenderer>()->color(); }
    Carrom::DottedLine* line = nullptr;
};

TEST_F(DottedLineTest, ColouredLineIsAtMostOneAndAHalfUnitsGreenThenAmberThenRed) {
    EXPECT_EQ(Carrom::DottedLine::Instance(), line);
    const engine::Color green = engine::Color::FromBytes(57, 238, 1), amber = engine::Color::FromBytes(255, 213, 0),
                        red = engine::Color::FromBytes(255, 14, 0);
    line->DrawDottedLine({0, 0}, {0, 5});
    auto dots = Live(line->colorDots);
    ASSERT_EQ(dots.size(), 15u);
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_NEAR(dots[i]->transform().position().y, 0.1f * i, 1e-5f);
        EXPECT_EQ(dots[i]->transform().position().x, 0.f);
        EXPECT_EQ(ColorOf(dots[i]), i <= 6 ? green : i <= 9 ? amber : red) << i;
        EXPECT_EQ(dots[i]->transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(dots[i]->GetComponent<engine::SpriteRenderer>()->sortingOrder, 2);
        EXPECT_EQ(dots[i]->transform().parent(), &line->transform());
    }
    // Never past the end: towards (0, 0.35) only y = 0 .. 0.3, all green; the old dots go.
    line->DrawDottedLine({0, 0}, {0, 0.35f});
    dots = Live(line->colorDots);
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_NEAR(dots.back()->transform().position().y, 0.3f, 1e-5f);
    for (auto* d : dots) EXPECT_EQ(ColorOf(d), green);
    h->Step();
    int alive = 0;
    for (const auto& o : engine::World::objects()) alive += !o->destroyed() && o->name() == "Dot";
    EXPECT_EQ(alive, 0) << "every physics step clears the lines";
}

TEST_F(DottedLineTest, FaintLineIsNineTenthsLongAndLeavesItsEndPoint) {
    line->DrawDottedAlphaLine({0, 0}, {0, 5});
    auto dots = Live(line->alphaDots);
    ASSERT_EQ(dots.size(), 9u);
    EXPECT_NEAR(dots.back()->transform().position().y, 0.8f, 1e-5f);
    for (auto* d : dots) EXPECT_EQ(ColorOf(d), (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_NEAR(line->endPos.y, 0.9f, 1e-5f);
    EXPECT_EQ(line->endPos.x, 0.f);

    // Start on the end: the old dots go, none are drawn, the end point stays.
    line->DrawDottedAlphaLine({2, 2}, {2, 2});
    line->DrawDottedLine({2, 2}, {2, 2});
    EXPECT_TRUE(line->alphaDots.empty());
    EXPECT_TRUE(line->colorDots.empty());
    EXPECT_NEAR(line->endPos.y, 0.9f, 1e-5f);
}

} // namespace boardtest
