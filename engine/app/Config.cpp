/*
 * Builds one process-wide JSON document from layered sources and answers typed lookups against it.
 * Load empties the document and applies its sources in order, so a later one wins wherever they
 * overlap. Each getter goes through Lookup, which walks the dotted key with Find and resolves
 * environment values at that moment; the getter then converts the result or falls back to the
 * caller's default.
 */
#include "engine/app/Config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "engine/data/Assets.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Created on first use, so a getter called before Load finds an empty object and returns its
// default.
Json& RootRef() {
    static Json root = Json::object();
    return root;
}

// Objects merge member by member; anything else replaces.
void MergeInto(Json& into, const Json& from) {
    // With {"a":{"x":1,"y":2}} in place, merging {"a":{"y":3}} keeps x and sets y to 3. Arrays are
    // replaced whole, and a null replaces the old value, after which the getters give their
    // default.
    for (const auto& [key, value] : from.items()) {
        auto it = into.find(key);
        if (it != into.end() && it->is_object() && value.is_object()) {
            MergeInto(*it, value);
        } else {
            into[key] = value;
        }
    }
}

void MergeFile(const fs::path& file, bool required) {
    if (file.empty()) return;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (required) spdlog::warn("Config: {} not found; using defaults", file.string());
        return;
    }
    auto text = ReadWholeFile(file);
    if (!text) {
        spdlog::error("Config: cannot read {}; skipped", file.string());
        return;
    }
    std::string error;
    // Parsing finishes before anything is merged, so a malformed file leaves the earlier layers
    // untouched.
    auto doc = ParseObject(*text, &error);
    if (!doc) {
        spdlog::error("Config: {} is malformed and was skipped: {}", file.string(), error);
        return;
    }
    MergeInto(RootRef(), *doc);
    spdlog::info("Config: read {}", file.string());
}

// The result has at least one part: "" gives a single empty one, and "a..b" an empty middle one,
// which ApplySet rejects. The views point into the key's text, which must outlive them.
std::vector<std::string_view> SplitDots(std::string_view key) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

void ApplySet(const std::string& set) {
    // Splitting at the first '=' lets the value contain more of them: "a.b=x=1" stores "x=1" under
    // a.b.
    size_t eq = set.find('=');
    std::string_view key = std::string_view(set).substr(0, eq);
    auto parts = eq == std::string::npos ? std::vector<std::string_view>{} : SplitDots(key);
    bool valid = !parts.empty();
    for (auto p : parts) valid = valid && !p.empty();
    if (!valid) {
        spdlog::warn("Config: ignoring --set \"{}\" (expected key.path=value)",
                     Config::IsSecretName(set) ? std::string(key) : set);
        return;
    }
    std::string text = set.substr(eq + 1);
    // An object given as the value replaces the one in place; it is not merged as a file's would
    // be.
    Json value = ParseJson(text).value_or(Json(text));

    Json* node = &RootRef();
    // Stops one part short, leaving node at the parent of the final name. Missing levels are
    // created, and a scalar or array in the way is replaced by an empty object, losing its
    // contents.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        Json& child = (*node)[std::string(parts[i])];
        if (!child.is_object()) child = Json::object();
        node = &child;
    }
    (*node)[std::string(parts.back())] = value;
    spdlog::info("Config: {} set to {}", key, Config::IsSecretName(key) ? "(hidden)" : WriteCompact(value));
}

const Json* Find(std::string_view dottedKey) {
    const Json* node = &RootRef();
    for (auto part : SplitDots(dottedKey)) {
        if (node->is_object()) {
            node = Member(*node, std::string(part));
        } else if (node->is_array()) {
            // In "servers.1.url" the 1 indexes an array. The whole part must be a number, so "1x"
            // and "-1" find nothing.
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (ec != std::errc() || p != part.data() + part.size()) return nullptr;
            node = MemberAt(*node, index);
        } else {
            return nullptr;
        }
        if (!node) return nullptr;
    }
    return node;
}

// The value as given, with "$ENV:NAME" replaced by the variable's text; nullopt when missing.
std::optional<Json> Lookup(std::string_view dottedKey) {
    const Json* v = Find(dottedKey);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        constexpr std::string_view kEnv = "$ENV:";
        // The marker counts only at the start of the string, and the rest of the string is the
        // variable's name. The result is text whatever it holds, which is why the number and bool
        // getters also accept strings.
        if (s.compare(0, kEnv.size(), kEnv) == 0) {
            const char* env = std::getenv(s.c_str() + kEnv.size());
            if (!env) return std::nullopt;
            return Json(env);
        }
    }
    return *v;
}

template <class T>
std::optional<T> NumberFromText(const std::string& s) {
    // The whole text must be consumed: as an int, "12" parses, while "12ms", "3.7", " 12" and an
    // out-of-range value give nullopt.
    T out{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return out;
}

} // namespace

void Config::Load(const fs::path& assetsConfig, const fs::path& dataConfig,
                  const std::vector<std::string>& sets) {
    RootRef() = Json::object();
    MergeFile(assetsConfig, true);
    MergeFile(dataConfig, false);
    for (const auto& set : sets) ApplySet(set);
}

const Json& Config::Root() { return RootRef(); }

bool Config::IsSecretName(std::string_view dottedKey) {
    // Matches substrings in any letter case, so a harmless name such as "monkey" is hidden too.
    std::string lower(dottedKey);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("key") != std::string::npos || lower.find("secret") != std::string::npos ||
           lower.find("token") != std::string::npos;
}

std::string Config::GetString(std::string_view dottedKey, std::string_view def) {
    auto v = Lookup(dottedKey);
    if (!v) return std::string(def);
    if (v->is_string()) return v->get<std::string>();
    // A --set value of 8080 is stored as a number, so it is turned back into text here.
    if (v->is_number() || v->is_boolean()) return WriteCompact(*v);
    return std::string(def);
}

int Config::GetInt(std::string_view dottedKey, int def) {
    auto v = Lookup(dottedKey);
    if (!v) return def;
    if (v->is_number()) return ReadInt(&*v, def);
    if (v->is_string()) return NumberFromText<int>(v->get<std::string>()).value_or(def);
    return def;
}

bool Config::GetBool(std::string_view dottedKey, bool def) {
    auto v = Lookup(dottedKey);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    // The match is exact: "True" or "yes" gives the default.
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return def;
}

double Config::GetDouble(std::string_view dottedKey, double def) {
    auto v = Lookup(dottedKey);
    if (!v) return def;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) return NumberFromText<double>(v->get<std::string>()).value_or(def);
    return def;
}

} // namespace engine
