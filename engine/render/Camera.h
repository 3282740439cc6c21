// Orthographic camera looking down +z at the board plane. Screen points are pixels with the
// origin at the bottom left; the visible height is 2 × orthographicSize world units.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();

    float orthographicSize = 5;
    Color backgroundColor = Color::FromBytes(30, 30, 36);
    /// Cameras draw in increasing depth order.
    float depth = 0;

    /// x, y in pixels; z is the distance in front of the camera. The result's z is the camera's
    /// own z plus that distance.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World units per screen pixel.
    float unitsPerPixel() const;
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    void Read(PropertyReader& r) override;
};

} // namespace engine
