/*
 * Decides whether a text is an acceptable levels table, going from a cheap scan to detailed
 * checks. Bracket nesting is limited on the raw text, then the text is parsed, and then member
 * keys and their entries are checked. The first failure ends the work and leaves its reason in the
 * error string.
 */
#include "LevelsTable.h"

#include <nlohmann/json.hpp>

namespace levelserver {
namespace {

using nlohmann::json;

// A levels table nests four deep ({levels {objects {entry [vector]}}}); anything much deeper is
// refused before parsing so a hostile body cannot make the parser or the destructor recurse far.
constexpr int kMaxDepth = 8;

// Counts open brackets without parsing. Brackets inside strings are ignored, so {"a":"[["} reaches
// depth 1 only.
bool DepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Allows one to ten digits after "Level", the first not zero: "Level12" passes, "Level0" and
// "Level01" do not.
bool IsLevelKey(const std::string& key) {
    if (key.size() < 6 || key.size() > 15 || key.compare(0, 5, "Level") != 0) return false;
    if (key[5] < '1' || key[5] > '9') return false;
    for (size_t i = 6; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// Accepts [1, 2, 3] as well as {"x": 1, "y": 2, "z": 3}. An array needs exactly three numbers,
// while an object may carry further members.
bool IsVector3(const json& v) {
    if (v.is_array()) {
        if (v.size() != 3) return false;
        for (const auto& n : v)
            if (!n.is_number()) return false;
        return true;
    }
    if (v.is_object()) {
        for (const char* axis : {"x", "y", "z"})
            if (!v.contains(axis) || !v[axis].is_number()) return false;
        return true;
    }
    return false;
}

bool IsEntry(const json& e, std::string& why) {
    // The comma expression sets `why` and returns false. In the checks below `contains` comes
    // first, because indexing a const object with a missing key is undefined.
    if (!e.is_object()) return why = "a board object is not a JSON object", false;
    if (!e.contains("Name") || !e["Name"].is_string() || e["Name"].get_ref<const std::string&>().empty())
        return why = "a board object without a \"Name\"", false;
    if (!e.contains("pos") || !IsVector3(e["pos"])) return why = "a board object without a 3-vector \"pos\"", false;
    if (!e.contains("scale") || !IsVector3(e["scale"]))
        return why = "a board object without a 3-vector \"scale\"", false;
    if (!e.contains("rot") || !e["rot"].is_number()) return why = "a board object without a number \"rot\"", false;
    return true;
}

}  // namespace

bool IsLevelsTable(std::string_view text, std::string& error) {
    if (!DepthWithin(text, kMaxDepth)) {
        error = "not a levels table: nested too deep";
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    const json table = json::parse(text, nullptr, false);
    if (table.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!table.is_object() || table.empty()) {
        error = "not a levels table: expected an object of \"Level\" + N members";
        return false;
    }
    for (const auto& [key, level] : table.items()) {
        if (!IsLevelKey(key)) {
            error = "not a levels table: member '" + key.substr(0, 40) + "' is not \"Level\" + N";
            return false;
        }
        if (!level.is_object() && !level.is_array()) {
            error = "not a levels table: " + key + " is not an object or array";
            return false;
        }
        // Iterating an object visits its values, so both forms share this loop and an object's own
        // keys are not checked. An empty level passes.
        for (const auto& entry : level) {
            std::string why;
            if (!IsEntry(entry, why)) {
                error = "not a levels table: " + key + ": " + why;
                return false;
            }
        }
    }
    return true;
}

}  // namespace levelserver
