#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"

#include <vector>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
// Every camera there is. They are few, and every piece of a new board asks for the main one,
// so the search starts here rather than over all objects. Never freed: a camera may outlive
// static teardown.
std::vector<Camera*>& Cameras() {
    static auto* all = new std::vector<Camera*>;
    return *all;
}

bool Usable(const Camera& cam) { return cam.isActiveAndEnabled() && !cam.gameObject().destroyed(); }
} // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    Camera* only = nullptr;
    int usable = 0;
    for (Camera* cam : Cameras())
        if (Usable(*cam)) {
            only = cam;
            ++usable;
        }
    if (usable <= 1) return only;
    // Several: the tag decides, and otherwise the order of the objects.
    Camera* first = nullptr;
    for (auto& o : World::objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) {
                if (o->CompareTag("MainCamera")) return cam;
                if (!first) first = cam;
            }
    }
    return first;
}

int Camera::pixelWidth() const { return Device::ScreenWidth(); }
int Camera::pixelHeight() const { return Device::ScreenHeight(); }

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

float Camera::unitsPerPixel() const {
    int h = pixelHeight();
    return h > 0 ? 2.f * orthographicSize / static_cast<float>(h) : 0.f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 p = transform().position();
    float upp = unitsPerPixel();
    return {p.x + (screen.x - pixelWidth() * 0.5f) * upp, p.y + (screen.y - pixelHeight() * 0.5f) * upp, p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 p = transform().position();
    float upp = unitsPerPixel();
    if (upp == 0) return {};
    return {(world.x - p.x) / upp + pixelWidth() * 0.5f, (world.y - p.y) / upp + pixelHeight() * 0.5f, world.z - p.z};
}

void Camera::Read(PropertyReader& r) {
    orthographicSize = r.Float("orthographicSize", orthographicSize);
    backgroundColor = r.Col("backgroundColor", backgroundColor);
    depth = r.Float("depth", depth);
}

} // namespace engine
