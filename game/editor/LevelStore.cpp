/*
 * Builds and edits the JSON text that holds the saved levels. The Skip functions walk the text by
 * index, and FindMember uses them to give Replace the byte range to swap; Append instead parses
 * the whole store and splices a new member in before the closing brace. Neither changes the text
 * passed in: the caller gets the new text, or a message saying why there is none, in Result. No
 * state is kept between calls, so the caller must pass the latest text each time.
 */
#include "game/editor/LevelStore.h"

#include <algorithm>
#include <charconv>

namespace Carrom {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t SkipSpace(std::string_view s, size_t i) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    return i;
}

// i at an opening quote; returns the index after the closing quote, or npos when unterminated.
size_t SkipString(std::string_view s, size_t i) {
    // Starts past the opening quote. A backslash skips the byte after it too, so an escaped quote
    // does not end the string.
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') ++i;
        else if (s[i] == '"') return i + 1;
    }
    return std::string_view::npos;
}

// i at the first byte of a value; returns the index after it, or npos when the text ends first.
size_t SkipValue(std::string_view s, size_t i) {
    if (i >= s.size()) return std::string_view::npos;
    if (s[i] == '"') return SkipString(s, i);
    // One depth counter serves braces and brackets: {"a":[1]} counts 1, 2, 1, 0 and ends just
    // after the last brace.
    if (s[i] == '{' || s[i] == '[') {
        int depth = 0;
        while (i < s.size()) {
            char c = s[i];
            // Strings are stepped over whole, so a brace inside an object's name does not change
            // the depth.
            if (c == '"') {
                i = SkipString(s, i);
                if (i == std::string_view::npos) return i;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            else if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return std::string_view::npos;
    }
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !IsSpace(s[i])) ++i;
    // When the value is missing, as in {"a":}, the index comes back unchanged and FindMember gives
    // up.
    return i;
}

std::string Vec3Text(engine::Vector3 v) {
    engine::Json a = engine::Json::array();
    a.push_back(engine::NumberFromFloat(v.x));
    a.push_back(engine::NumberFromFloat(v.y));
    a.push_back(engine::NumberFromFloat(v.z));
    return engine::WriteCompact(a);
}

std::string Key(int number) { return "Level" + std::to_string(number); }

std::string TooLarge(size_t bytes) {
    return "the saved levels would grow to " + std::to_string(bytes) + " bytes, over the limit of " +
           std::to_string(LevelStore::kMaxStoreBytes) + "; nothing was saved (upload and clear the store first)";
}

} // namespace

std::string LevelStore::LevelText(const std::vector<Entry>& entries) {
    std::string out = "{";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i) out += ',';
        // Members are numbered by their position in the list. The name goes through the JSON
        // writer, so quotes in it come out escaped; an empty list gives {}.
        out += "\"Object" + std::to_string(i) + "\":{\"Name\":" + engine::WriteCompact(engine::Json(e.name)) +
               ",\"pos\":" + Vec3Text(e.pos) + ",\"scale\":" + Vec3Text(e.scale) +
               ",\"rot\":" + engine::WriteCompact(engine::NumberFromFloat(e.rot)) + "}";
    }
    out += '}';
    return out;
}

std::optional<LevelStore::Span> LevelStore::FindMember(std::string_view s, std::string_view key) {
    size_t i = SkipSpace(s, 0);
    if (i >= s.size() || s[i] != '{') return std::nullopt;
    i = SkipSpace(s, i + 1);
    if (i < s.size() && s[i] == '}') return std::nullopt;
    while (i < s.size()) {
        if (s[i] != '"') return std::nullopt;
        size_t keyBegin = i;
        size_t keyEnd = SkipString(s, i);
        if (keyEnd == std::string_view::npos) return std::nullopt;
        // keyEnd is one past the closing quote, so for "Level7" opening at 1 it is 9, and 9 - 1 -
        // 2 leaves the six key bytes. The comparison below is on these raw bytes, with escapes not
        // decoded.
        std::string_view raw = s.substr(keyBegin + 1, keyEnd - keyBegin - 2);
        i = SkipSpace(s, keyEnd);
        if (i >= s.size() || s[i] != ':') return std::nullopt;
        size_t valueBegin = SkipSpace(s, i + 1);
        size_t valueEnd = SkipValue(s, valueBegin);
        if (valueEnd == std::string_view::npos || valueEnd == valueBegin) return std::nullopt;
        if (raw == key) return Span{keyBegin, valueBegin, valueEnd};
        i = SkipSpace(s, valueEnd);
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '}') return std::nullopt;
        if (s[i] != ',') return std::nullopt;
        i = SkipSpace(s, i + 1);
    }
    return std::nullopt;
}

LevelStore::Result LevelStore::Append(std::string_view store, int number, std::string_view levelText) {
    Result r;
    if (store.size() > kMaxStoreBytes) {
        r.message = TooLarge(store.size());
        return r;
    }
    // A blank text is not JSON, so it skips the parse and counts as a store with no levels.
    const bool blank = SkipSpace(store, 0) == store.size();
    std::vector<int> used;
    if (!blank) {
        std::string why;
        auto table = Parse(store, &why);
        if (!table) {
            r.message = "the saved levels are damaged (" + why + "); nothing was saved. Clear keeps a backup of them";
            return r;
        }
        used = Numbers(*table);
    }
    // The numbers are ascending, so back() is the highest. With 1, 2 and 5 used, asking for 2 or 0
    // gives 6 while 3 is kept; with none used, 0 becomes 1.
    if (number < 1 || std::find(used.begin(), used.end(), number) != used.end())
        number = used.empty() ? std::max(number, 1) : used.back() + 1;

    const std::string member = "\"" + Key(number) + "\":" + std::string(levelText);
    // Covers both a blank text and {}: with no level before it, the new member must not follow a
    // comma.
    if (used.empty()) {
        r.text = "{" + member + "}";
    } else {
        // The table parsed, so its last non-space byte is its closing brace.
        size_t close = store.find_last_not_of(" \t\r\n");
        r.text.reserve(close + member.size() + 2);
        r.text.append(store.substr(0, close));
        r.text += ',';
        r.text += member;
        r.text += '}';
    }
    if (r.text.size() > kMaxStoreBytes) {
        r.message = TooLarge(r.text.size());
        r.text.clear();
        return r;
    }
    r.ok = true;
    r.number = number;
    return r;
}

LevelStore::Result LevelStore::Replace(std::string_view store, int number, std::string_view levelText) {
    Result r;
    auto span = FindMember(store, Key(number));
    if (!span) {
        r.message = "the saved levels hold no " + Key(number) + "; nothing was replaced";
        return r;
    }
    // Worked out before building, so an oversized result is refused without copying anything.
    size_t size = store.size() - (span->valueEnd - span->valueBegin) + levelText.size();
    if (size > kMaxStoreBytes) {
        r.message = TooLarge(size);
        return r;
    }
    r.text.reserve(size);
    r.text.append(store.substr(0, span->valueBegin));
    r.text.append(levelText);
    r.text.append(store.substr(span->valueEnd));
    r.ok = true;
    r.number = number;
    return r;
}

std::optional<engine::Json> LevelStore::Parse(std::string_view text, std::string* why) {
    std::string error;
    auto doc = engine::ParseObject(text, &error);
    if (!doc) {
        if (why) *why = error;
        return std::nullopt;
    }
    for (const auto& [key, value] : doc->items()) {
        if (NumberOfKey(key) <= 0) {
            // Cutting the key at 40 bytes can split a multibyte character, hence the repair to
            // valid UTF-8.
            if (why) *why = "member \"" + engine::ToValidUtf8(key.substr(0, 40)) + "\" is not a level key";
            return std::nullopt;
        }
        if (!value.is_object() && !value.is_array()) {
            if (why) *why = key + " is " + value.type_name() + ", not a list of objects";
            return std::nullopt;
        }
    }
    return doc;
}

// "Level12" gives 12; "Level07" and "Level1x" give 0, the last because the number ends before the
// x. Callers test for a result above 0, which also turns away "Level-5", read as -5.
int LevelStore::NumberOfKey(std::string_view key) {
    constexpr std::string_view prefix = "Level";
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return 0;
    std::string_view digits = key.substr(prefix.size());
    if (digits.front() == '0' || digits.size() > 9) return 0;
    int n = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return 0;
    return n;
}

std::vector<int> LevelStore::Numbers(const engine::Json& table) {
    std::vector<int> out;
    if (!table.is_object()) return out;
    for (const auto& [key, value] : table.items())
        if (int n = NumberOfKey(key); n > 0) out.push_back(n);
    // Append relies on this order to find the highest number. Text order would not do, as it puts
    // "Level10" before "Level2".
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace Carrom
