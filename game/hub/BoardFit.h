// How the trick-shot board fits a screen. The camera always shows the whole board width; on a
// squat screen it also keeps at least the height a 9:16 phone shows, so the board is drawn
// smaller there while the world itself (sizes, shot strength, obstacle paths) stays the same
// on every shape. The board's controls row sits between the banner and the board's lower edge.
#pragma once

namespace engine {
class GameObject;
}

namespace Carrom {

namespace BoardFit {

/// Half the board's height in world units (frame included), about its centre at y = 0.
inline constexpr float kBoardHalfHeight = 7.f;
/// The camera's size on a 1080 × 1920 screen: the least height the board scene shows.
inline constexpr float kLeastCameraSize = 1920.f * 10.24f / 1080.f * 0.72f;
/// The banner's height in canvas units (50 dp, a 1080-unit-wide canvas being 360 dp).
inline constexpr float kBannerHeight = 150.f;

/// The board scene's camera size for a screen of w × h pixels; `widthFit` is the size that
/// shows exactly the board width.
inline float CameraSize(float widthFit) { return widthFit > kLeastCameraSize ? widthFit : kLeastCameraSize; }

/// The height of a 1080-unit-wide canvas on a w × h screen.
inline float CanvasHeight(int w, int h) { return w > 0 ? 1080.f * static_cast<float>(h) / static_cast<float>(w) : 1920.f; }

/// Centre height (canvas units from the bottom) of the row of board controls: midway between
/// the banner's top and the board's lower edge.
inline float ControlsRowY(int w, int h) {
    float canvasH = CanvasHeight(w, h);
    float size = CameraSize(static_cast<float>(h) * 10.24f / (w > 0 ? static_cast<float>(w) : 1080.f) * 0.72f);
    float unitsPerWorld = canvasH / (2 * size);
    float boardBottom = canvasH / 2 - kBoardHalfHeight * unitsPerWorld;
    return (kBannerHeight + boardBottom) / 2;
}

/// How far (screen px) a control's centre may be from the controls row and count as on it.
inline constexpr float kRowTolerancePx = 0.01f;

/// Moves a UI control up or down so that its centre sits on the controls row, whatever its
/// canvas's scaling and anchors. A control already on the row is not touched.
void PlaceOnControlsRow(engine::GameObject* control, int w, int h);

} // namespace BoardFit

} // namespace Carrom
