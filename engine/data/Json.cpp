#include "engine/data/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::optional<Json> ParseObject(std::string_view text, std::string* error) {
    // The parser reports syntax errors only by exception; keep that inside this function.
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        if (error) {
            // Keep the position and reason; drop the library's tag and its excerpt of the text,
            // which can be long or hold a value that must not reach the log.
            std::string_view what = e.what();
            if (auto tag = what.find("] "); tag != std::string_view::npos) what.remove_prefix(tag + 2);
            if (auto excerpt = what.find("; last read:"); excerpt != std::string_view::npos) {
                what = what.substr(0, excerpt);
            }
            *error = what;
        }
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = std::string("top level is ") + doc.type_name() + ", not an object";
        return std::nullopt;
    }
    return doc;
}

const Json* MemberAt(const Json& objOrArray, size_t index) {
    if (objOrArray.is_array()) {
        return index < objOrArray.size() ? &objOrArray[index] : nullptr;
    }
    if (objOrArray.is_object()) {
        // ordered_map is a vector of pairs, so the k-th member is a direct index.
        const auto& members = objOrArray.get_ref<const Json::object_t&>();
        return index < members.size() ? &(members.begin() + static_cast<std::ptrdiff_t>(index))->second : nullptr;
    }
    return nullptr;
}

size_t MemberCount(const Json& objOrArray) {
    return objOrArray.is_array() || objOrArray.is_object() ? objOrArray.size() : 0;
}

const Json* Member(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

float ReadFloat(const Json* v, float def) {
    if (!v || !v->is_number()) return def;
    return static_cast<float>(v->get<double>());
}

int ReadInt(const Json* v, int def) {
    if (!v || !v->is_number()) return def;
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        auto i = v->get<std::int64_t>();
        return static_cast<int>(std::clamp<std::int64_t>(i, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    }
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::numeric_limits<int>::max()
                   : static_cast<int>(u);
    }
    double d = v->get<double>();
    if (std::isnan(d)) return def;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

std::string ReadString(const Json* v, const std::string& def) {
    if (!v || !v->is_string()) return def;
    return v->get_ref<const std::string&>();
}

Vector3 ReadVector3(const Json* v) {
    if (!v) return {};
    if (v->is_array()) {
        return {ReadFloat(MemberAt(*v, 0)), ReadFloat(MemberAt(*v, 1)), ReadFloat(MemberAt(*v, 2))};
    }
    if (v->is_object()) {
        return {ReadFloat(Member(*v, "x")), ReadFloat(Member(*v, "y")), ReadFloat(Member(*v, "z"))};
    }
    return {};
}

std::string FormatNumber(double d) {
    // std::to_chars in general form with a precision is specified as printf's %g in the C
    // locale; only the exponent letter differs from %G.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    std::string out(buf, res.ptr);
    for (char& c : out) {
        if (c == 'e') c = 'E';
    }
    return out;
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    auto cont = [&](size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return k < s.size() && byte(k) >= lo && byte(k) <= hi;
    };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

void WriteString(std::string& out, const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else if (size_t n = Utf8SequenceLength(s, i); n > 0) {
                out.append(s, i, n);
                i += n;
                continue;
            } else {
                // Not UTF-8: a reader would reject the whole document, so write U+FFFD instead.
                out += "\\ufffd";
            }
        }
        ++i;
    }
    out += '"';
}

void Write(std::string& out, const Json& v) {
    switch (v.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            if (!first) out += ',';
            first = false;
            WriteString(out, key);
            out += ':';
            Write(out, member);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& element : v) {
            if (!first) out += ',';
            first = false;
            Write(out, element);
        }
        out += ']';
        break;
    }
    case Json::value_t::string: WriteString(out, v.get_ref<const std::string&>()); break;
    case Json::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Json::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); break;
    case Json::value_t::number_float: {
        double d = v.get<double>();
        out += std::isfinite(d) ? FormatNumber(d) : "null";
        break;
    }
    case Json::value_t::binary: // never produced by our parser; write nothing readable
    case Json::value_t::discarded:
    case Json::value_t::null: out += "null"; break;
    }
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t n = Utf8SequenceLength(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    return out;
}

std::string WriteCompact(const Json& value) {
    std::string out;
    Write(out, value);
    return out;
}

Json NumberFromFloat(float f) {
    return Json(static_cast<double>(f));
}

} // namespace engine
