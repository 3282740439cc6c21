/*
 * Turns JSON into a collider's friction and bounciness, refusing values that are not numbers or
 * lie out of range. Load fetches and parses an asset, then passes it to FromJson, which starts
 * from the default surface. Read takes either an asset path or an inline object, and lays the
 * inline one over the values the caller already has.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <spdlog/spdlog.h>

#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace engine {

namespace {
// An absent member counts as success and leaves `out` untouched, so the caller's starting value
// stands. On failure `out` is untouched too and `error` holds the reason.
bool ReadMember(const Json& j, const char* name, float lo, float hi, float& out, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        error = std::string(name) + (hi > 1 ? " must be a number of at least 0" : " must be a number from 0 to 1");
        return false;
    }
    out = it->get<float>();
    return true;
}
} // namespace

PhysicsMaterial2D PhysicsMaterial2D::FromJson(const Json& j, std::string_view where, bool& ok) {
    PhysicsMaterial2D m;
    ok = true;
    if (!j.is_object()) {
        spdlog::error("{}: a physics material must be an object", where);
        ok = false;
        return m;
    }
    std::string error;
    if (!ReadMember(j, "friction", 0, 1e6f, m.friction, error) || !ReadMember(j, "bounciness", 0, 1, m.bounciness, error)) {
        spdlog::error("{}: {}", where, error);
        ok = false;
    }
    return m;
}

std::optional<PhysicsMaterial2D> PhysicsMaterial2D::Load(std::string_view assetPath) {
    auto text = Assets::LoadText(assetPath);
    if (!text) return std::nullopt; // Assets logged the missing file
    std::string why;
    auto parsed = ParseJson(*text, &why, {.name = assetPath});
    if (!parsed) {
        spdlog::error("physics material '{}' is not valid JSON: {}", assetPath, why);
        return std::nullopt;
    }
    const Json& j = *parsed;
    bool ok = false;
    PhysicsMaterial2D m = FromJson(j, assetPath, ok);
    if (!ok) return std::nullopt;
    return m;
}

void PhysicsMaterial2D::Read(PropertyReader& r, std::string_view field, PhysicsMaterial2D& out) {
    const Json* v = r.Raw(field);
    if (!v) return;
    if (v->is_string()) {
        // An asset replaces both values, since Load starts from the defaults; an inline object
        // changes just the members it names.
        if (auto m = Load(v->get<std::string>())) out = *m;
        else r.Error(field, "cannot load physics material '" + v->get<std::string>() + "'");
        return;
    }
    if (!v->is_object()) {
        r.Error(field, "expected {\"friction\":..,\"bounciness\":..} or a material asset path");
        return;
    }
    std::string error;
    // Works on a copy so that a bad member changes nothing: friction 0.2 with bounciness 3 leaves
    // `out` as it was.
    PhysicsMaterial2D m = out;
    if (!ReadMember(*v, "friction", 0, 1e6f, m.friction, error) || !ReadMember(*v, "bounciness", 0, 1, m.bounciness, error)) {
        r.Error(field, error);
        return;
    }
    out = m;
}

} // namespace engine
