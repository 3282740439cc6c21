/*
 * Fits the camera and the UI bars to the screen so that the bars fill the strips the board leaves
 * free. Start runs Fit, and LateUpdate runs it again when the camera's pixel size differs from the
 * last one fitted. The order inside Fit matters: the camera is set first, then the board's corners
 * and the slider end markers are projected through it, and those pixels are turned into canvas
 * units for the bars and sliders.
 */
#include "game/classic/BoardLayout.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(BoardLayout);

void BoardLayout::Read(engine::PropertyReader& r) {
    minViewWidth = r.Float("minViewWidth", minViewWidth);
    minViewHeight = r.Float("minViewHeight", minViewHeight);
    boardHalf = r.Float("boardHalf", boardHalf);
    r.Ref("topBar", topBar);
    r.Ref("bottomBar", bottomBar);
    r.Ref("leftBar", leftBar, true);
    r.Ref("rightBar", rightBar, true);
    r.Ref("bottomSlider", bottomSlider);
    r.Ref("topSlider", topSlider);
    r.Ref("leftSlider", leftSlider, true);
    r.Ref("rightSlider", rightSlider, true);
    r.Ref("minX", minX);
    r.Ref("maxX", maxX);
    r.Ref("minY", minY, true);
    r.Ref("maxY", maxY, true);
}

void BoardLayout::Start() { Fit(); }

void BoardLayout::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    // The fitted size starts at 0 x 0, so a Start that found no camera is made up for here once
    // there is one.
    if (cam && (cam->pixelWidth() != fittedW_ || cam->pixelHeight() != fittedH_)) Fit();
}

void BoardLayout::Fit() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) return;
    fittedW_ = cam->pixelWidth();
    fittedH_ = cam->pixelHeight();
    const double aspect = static_cast<double>(fittedW_) / fittedH_;
    // The orthographic size is half the view height. With the default 16.2 x 24 minimum, a 1080 x
    // 1920 screen has aspect 0.5625, so the width decides: max(12, 8.1 / 0.5625) = 14.4, a view of
    // 16.2 x 28.8.
    cam->orthographicSize = static_cast<float>(std::max(minViewHeight * 0.5, minViewWidth * 0.5 / aspect));
    engine::Vector3 at = cam->transform().position();
    cam->transform().SetPosition({0, 0, -10});
    (void)at;

    const engine::Vector3 lo = cam->WorldToScreenPoint({-boardHalf, -boardHalf, 0});
    const engine::Vector3 hi = cam->WorldToScreenPoint({boardHalf, boardHalf, 0});
    engine::RectTransform* any = bottomBar ? bottomBar.get() : topBar.get();
    if (!any) return;
    // Pixels per canvas unit, taken from one bar and used for all, so the bars and sliders must
    // share a canvas scale. At 1080 x 1920 and scale 2, the board's bottom edge at 493.3 pixels
    // becomes 246.7 units.
    const float k = any->canvasScale() > 0 ? any->canvasScale() : 1;
    const float W = static_cast<float>(fittedW_) / k, H = static_cast<float>(fittedH_) / k;
    const float bottom = lo.y / k, top = hi.y / k, left = lo.x / k, right = hi.x / k;

    auto place = [](engine::RectTransform* r, engine::Vector2 amin, engine::Vector2 amax, engine::Vector2 pos, engine::Vector2 size) {
        if (!r) return;
        // Both anchors sit at the parent's lower left corner, so position and size are plain
        // canvas units from there.
        r->SetAnchorMin(amin);
        r->SetAnchorMax(amax);
        r->SetPivot({0, 0});
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
    };
    place(bottomBar.get(), {0, 0}, {0, 0}, {0, 0}, {W, bottom});
    place(topBar.get(), {0, 0}, {0, 0}, {0, top}, {W, H - top});
    place(leftBar.get(), {0, 0}, {0, 0}, {0, bottom}, {left, top - bottom});
    place(rightBar.get(), {0, 0}, {0, 0}, {right, bottom}, {W - right, top - bottom});

    // Sliders span their baseline on screen (x for bottom and top, y for the sides), keeping
    // their place across the bar.
    auto span = [&](engine::RectTransform* r, bool horizontal, float from, float to) {
        if (!r) return;
        engine::Vector2 pos = r->anchoredPosition();
        engine::Vector2 size = r->sizeDelta();
        engine::Vector2 amin = r->anchorMin(), amax = r->anchorMax();
        if (horizontal) {
            amin.x = amax.x = 0;
            pos.x = from;
            size.x = to - from;
            r->SetPivot({0, r->pivot().y});
        } else {
            amin.y = amax.y = 0;
            pos.y = from;
            size.y = to - from;
            r->SetPivot({r->pivot().x, 0});
        }
        r->SetAnchorMin(amin);
        r->SetAnchorMax(amax);
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
    };
    if (minX && maxX) {
        const float a = cam->WorldToScreenPoint(minX->transform().position()).x / k - left;
        const float b = cam->WorldToScreenPoint(maxX->transform().position()).x / k - left;
        // The bars begin at the screen's left edge, the sliders count from the board's left.
        span(bottomSlider.get(), true, a + left, b + left);
        span(topSlider.get(), true, a + left, b + left);
    }
    if (minY && maxY) {
        // The side bars begin at the board's bottom edge, so y is counted from there: a marker at
        // world y -4 lies 3 world units above the edge at -7, which is 100 canvas units at 1080 x
        // 1920 and scale 2.
        const float a = cam->WorldToScreenPoint(minY->transform().position()).y / k - bottom;
        const float b = cam->WorldToScreenPoint(maxY->transform().position()).y / k - bottom;
        span(leftSlider.get(), false, a, b);
        span(rightSlider.get(), false, a, b);
    }
}
