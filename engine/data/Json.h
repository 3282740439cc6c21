// JSON helpers over nlohmann's ordered_json: parsing with a readable error, positional access,
// lenient readers for level data, and the exact compact writer whose text reaches stored
// settings and the level server.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

/// Member order is part of our data (levels, score table), so every document keeps it.
using Json = nlohmann::ordered_json;

/// What a reader of outside text accepts. Our files nest about 16 deep and the largest is tens of
/// kilobytes; the bounds keep a hostile or damaged file from exhausting the stack or the memory.
struct JsonLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = 128;
    /// Names the text in warnings ("Scenes/HomeScene"); empty keeps the parser quiet.
    std::string_view name;
};

/// Parses one JSON value within `limits`; never throws. A number too large for a float (every
/// number of our data is one) reads as null, with a warning naming the text and the line, so the
/// reader of that field reports it and uses its default while the rest of the text is used. On
/// failure returns nullopt and, when `error` is given, says why (with line and column).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

/// ParseJson whose top level must be an object.
std::optional<Json> ParseObject(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

/// The members of a top-level object that were read in full before the text's first fault (a cut
/// file, a flipped byte): what can still be used of a damaged document. An empty object when
/// nothing could be read. `error` says what the fault was (empty when the text is whole).
Json SalvageObject(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

/// The index-th member of an object (in document order) or element of an array; nullptr when
/// out of range or when `objOrArray` is neither.
const Json* MemberAt(const Json& objOrArray, size_t index);

/// Members of an object or elements of an array; 0 for anything else.
size_t MemberCount(const Json& objOrArray);

/// Member by key, nullptr when absent or when `obj` is not an object.
const Json* Member(const Json& obj, std::string_view key);

/// [x,y,z] or {"x":..,"y":..,"z":..}; a missing or non-numeric component reads as 0, and any
/// other value (or nullptr) reads as (0,0,0).
Vector3 ReadVector3(const Json* v);

/// Numbers only; nullptr or any other type gives `def`, and so does a number outside float's
/// range for ReadFloat. ReadInt truncates toward zero and clamps to the 32-bit range.
float ReadFloat(const Json* v, float def = 0);
int ReadInt(const Json* v, int def = 0);
/// Strings only; nullptr or any other type gives `def`.
std::string ReadString(const Json* v, const std::string& def = "");

/// Compact text: no spaces or line breaks, member order kept, JSON string escapes; integers as
/// plain integers, other numbers as C's "%.15G" of the double (always '.' as the decimal point),
/// NaN and infinities as null.
std::string WriteCompact(const Json& value);

/// The float widened to double, so WriteCompact prints it the way level files expect
/// (1.1f -> 1.10000002384186).
Json NumberFromFloat(float f);

/// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, as WriteCompact writes it.
std::string ToValidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

/// "%.15G" of a double, independent of the C locale. Exposed for writers that emit numbers
/// outside a Json tree.
std::string FormatNumber(double d);

} // namespace engine
