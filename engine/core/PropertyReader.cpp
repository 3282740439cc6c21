/*
 * Turns JSON property values into engine types for the component being built. The typed getters
 * look a field up through Raw: a missing field quietly yields the default, while a value of the
 * wrong type is reported through Error and reading goes on. References can't be resolved while the
 * tree is still being built, so PathOf extracts the path and Defer queues it in the shared
 * LoadContext, which also gathers the errors.
 */
#include "engine/core/PropertyReader.h"

#include "engine/data/Json.h"

#include <cstdlib>

namespace engine {

namespace {
// Reads two characters starting at `at`, leaving `out` untouched on failure. strtol must consume
// both, so "4G" fails because parsing stops after the 4.
bool HexByte(std::string_view s, size_t at, int& out) {
    if (at + 2 > s.size()) return false;
    char buf[3] = {s[at], s[at + 1], 0};
    char* end = nullptr;
    long v = std::strtol(buf, &end, 16);
    if (end != buf + 2) return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

bool PropertyReader::Has(std::string_view name) const { return props_.is_object() && props_.contains(name); }

// The pointer refers into props_ itself, so it is good only while that document lives unchanged. A
// field explicitly set to null still gives a non-null pointer, which is why Float or String report
// null as a wrong type instead of taking it as missing.
const Json* PropertyReader::Raw(std::string_view name) const {
    if (!props_.is_object()) return nullptr;
    auto it = props_.find(name);
    return it == props_.end() ? nullptr : &*it;
}

// Recursing into the parent first puts the outermost part at the front. A part "components" with
// index 1 and type "Image" under "objects" with index 2 gives "objects[2].components[1](Image)"; a
// negative index prints no brackets.
void DataPath::AppendTo(std::string& out) const {
    if (parent_) {
        parent_->AppendTo(out);
        out += '.';
    }
    out += name_;
    if (index_ >= 0) {
        out += '[';
        out += std::to_string(index_);
        out += ']';
    }
    if (!type_.empty()) {
        out += '(';
        out += type_;
        out += ')';
    }
}

std::string DataPath::str() const {
    std::string out;
    AppendTo(out);
    return out;
}

void PropertyReader::Error(std::string_view field, std::string_view message) const {
    ctx_.Error(where_.str() + "." + std::string(field), std::string(message));
}

float PropertyReader::Float(std::string_view name, float def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    if (!v->is_number()) {
        Error(name, "expected a number");
        return def;
    }
    return v->get<float>();
}

int PropertyReader::Int(std::string_view name, int def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    // Fractional numbers pass this check as well; ReadInt does the conversion.
    if (!v->is_number()) {
        Error(name, "expected a number");
        return def;
    }
    return ReadInt(v, def);
}

bool PropertyReader::Bool(std::string_view name, bool def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    if (!v->is_boolean()) {
        Error(name, "expected true or false");
        return def;
    }
    return v->get<bool>();
}

std::string PropertyReader::String(std::string_view name, std::string_view def) const {
    const Json* v = Raw(name);
    if (!v) return std::string(def);
    if (!v->is_string()) {
        Error(name, "expected a string");
        return std::string(def);
    }
    return v->get<std::string>();
}

Vector2 PropertyReader::Vec2(std::string_view name, Vector2 def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    // Elements after the second are ignored here, whereas Vec3 rejects arrays longer than three.
    if (v->is_array() && v->size() >= 2 && (*v)[0].is_number() && (*v)[1].is_number())
        return {(*v)[0].get<float>(), (*v)[1].get<float>()};
    if (v->is_object() && v->contains("x") && v->contains("y") && (*v)["x"].is_number() && (*v)["y"].is_number())
        return {(*v)["x"].get<float>(), (*v)["y"].get<float>()};
    Error(name, "expected [x,y]");
    return def;
}

Vector3 PropertyReader::Vec3(std::string_view name, Vector3 def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    if (v->is_array() && (v->size() == 2 || v->size() == 3)) {
        bool ok = true;
        for (auto& e : *v) ok = ok && e.is_number();
        if (ok) return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 0.f};
    }
    if (v->is_object()) {
        // Unlike Vec2, an object may be partial: an absent or non-numeric part keeps the default's
        // value without an error, so {"y":2} over (1,1,1) gives (1,2,1).
        auto num = [&](const char* k, float d) {
            auto it = v->find(k);
            return it != v->end() && it->is_number() ? it->get<float>() : d;
        };
        return {num("x", def.x), num("y", def.y), num("z", def.z)};
    }
    Error(name, "expected [x,y,z]");
    return def;
}

Color PropertyReader::Col(std::string_view name, Color def) const {
    const Json* v = Raw(name);
    if (!v) return def;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        int r, g, b, a = 255;
        // Only lengths 7 and 9 pass; anything else falls through to the error below. "#FF8000"
        // gives 255, 128, 0 with alpha left at 255.
        if (s.size() >= 7 && s[0] == '#' && HexByte(s, 1, r) && HexByte(s, 3, g) && HexByte(s, 5, b) &&
            (s.size() == 7 || (s.size() == 9 && HexByte(s, 7, a))))
            return Color::FromBytes(r, g, b, a);
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        bool ok = true;
        for (auto& e : *v) ok = ok && e.is_number();
        if (ok) return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.f};
    }
    Error(name, "expected a colour \"#RRGGBB[AA]\" or [r,g,b,a]");
    return def;
}

std::vector<std::string> PropertyReader::Strings(std::string_view name) const {
    std::vector<std::string> out;
    const Json* v = Raw(name);
    if (!v) return out;
    if (!v->is_array()) {
        Error(name, "expected an array of strings");
        return out;
    }
    for (auto& e : *v) {
        if (e.is_string()) out.push_back(e.get<std::string>());
        else Error(name, "expected an array of strings");
    }
    return out;
}

std::vector<float> PropertyReader::Floats(std::string_view name) const {
    std::vector<float> out;
    const Json* v = Raw(name);
    if (!v) return out;
    if (!v->is_array()) {
        Error(name, "expected an array of numbers");
        return out;
    }
    // Bad elements are reported and dropped, so later ones move up: [1,"x",3] returns {1,3}.
    for (auto& e : *v) {
        if (e.is_number()) out.push_back(e.get<float>());
        else Error(name, "expected an array of numbers");
    }
    return out;
}

// Missing, null and empty paths all mean "no reference" and return false without an error, so Ref
// then leaves its target as it was.
bool PropertyReader::PathOf(std::string_view name, std::string& path) const {
    const Json* v = Raw(name);
    if (!v || v->is_null()) return false;
    if (!v->is_string()) {
        Error(name, "expected an object path");
        return false;
    }
    path = v->get<std::string>();
    return !path.empty();
}

void PropertyReader::Defer(std::string_view field, std::string path, bool optional, std::function<bool(GameObject*)> assign) {
    // The location is spelled out now because where_ points to parent parts that may be gone when
    // references are resolved. The callbacks from Ref and RefList hold the address of the field
    // they fill, so that field, like self_, must stay in place until then.
    ctx_.references.push_back({std::move(path), &self_, scope_, where_.str() + "." + std::string(field), std::move(assign), optional});
}

} // namespace engine
