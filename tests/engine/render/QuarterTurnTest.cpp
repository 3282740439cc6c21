// A sprite turned by an exact quarter turn (an aim guide dragged straight down with a mouse) must
// look like the same sprite turned a hair either side of it, tinted or not, mirrored or not.
#include "engine/render/BakedCopies.h"
#include "engine/render/Renderer.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class QuarterTurnTest : public rendertest::FrameTest {};

TEST_F(QuarterTurnTest, ExactQuarterTurnsDrawLikeTheirNeighbours) {
    Sprite quads = Sprite::Load("quadrants");
    struct Case {
        float degrees;
        bool flipX;
        Color tint;
    };
    for (const Case& c : {Case{90, false, Color::White()}, Case{270, true, Color(1, 1, 1, 0.9f)}, Case{90, true, Color(1, 1, 1, 0.9f)},
                          Case{180, false, Color(1, 1, 1, 0.9f)}, Case{-90, false, Color(1, 1, 1, 0.9f)}}) {
        auto draw = [&](float degrees) {
            Begin();
            renderer.DrawSprite(quads, {270, 480}, {160, 60}, degrees, c.tint, c.flipX, false, {0, 0.5f});
            return Frame();
        };
        SurfacePtr nearBy = draw(c.degrees + 0.2f);
        // Drawn live first, then baked once it has held still.
        for (int frame = 0; frame <= BakedCopies::kSettleFrames; ++frame) {
            SurfacePtr exact = draw(c.degrees);
            auto m = rendertest::CompareLoosely(exact.get(), nearBy.get(), {90, 300, 360, 360});
            // Smoothing (baked) against nearest sampling (live) leaves a few hundred edge pixels
            // apart; a lost quarter turn leaves thousands.
            EXPECT_LT(m.differ, 1200) << c.degrees << (c.flipX ? " mirrored" : "") << " frame " << frame << ": the quarter turn is garbled";
        }
    }
}

} // namespace
