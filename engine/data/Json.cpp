/*
 * Parses JSON text into an ordered document under size and depth bounds, reads values out of it
 * leniently, and writes it back as compact text. The parse entry points all go through Run, which
 * feeds the library's parser events to a DomBuilder and may repeat the parse after blanking a
 * number that overflows. The lookups return pointers into the document, null when nothing is
 * there, and the readers accept null, so the two chain without checks. Writing recurses over the
 * tree and puts each string through the same UTF-8 test that the checking and repairing functions
 * use.
 */
#include "engine/data/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

// Line and column (from 1) of a byte offset, for messages.
std::string LineColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document from the parser's events, so that depth is bounded before memory or the
// stack is spent on it, and a number no float can hold becomes null instead of an error. In
// salvage mode each member of the top-level object is built aside and kept only once complete.
class DomBuilder {
public:
    DomBuilder(std::string_view text, const JsonLimits& limits, bool salvage)
        : text_(text), limits_(limits), salvage_(salvage) {}

    // A false return from an event makes sax_parse stop at once and return false, without a call
    // to parse_error, so the reason has to be left in error_ or tooDeep_.
    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool b) { return Put(Json(b)); }
    bool number_integer(std::int64_t i) { return Put(Json(i)); }
    bool number_unsigned(std::uint64_t u) { return Put(Json(u)); }
    bool number_float(double d, const std::string& token) {
        // The limit is float's, about 3.4e38, so 1e39 fits the double but still becomes null.
        // Integers need no such test: the largest 64-bit one, about 1.8e19, is well inside the
        // range.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            Warn("number " + token.substr(0, 40) + " is too large; read as null");
            return Put(Json(nullptr));
        }
        return Put(Json(d));
    }
    bool string(std::string& s) { return Put(Json(std::move(s))); }
    bool binary(Json::binary_t&) { return Put(Json(nullptr)); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
        faultAt_ = position;
        faultToken_ = lastToken;
        // 406 is the library's id for a number out of a double's range; Run looks at this flag to
        // decide on another pass.
        overflow_ = e.id == 406;
        // Keep the position and reason; drop the library's tag and its excerpt of the text, which
        // can be long or hold a value that must not reach the log.
        std::string_view what = e.what();
        if (auto tag = what.find("] "); tag != std::string_view::npos) what.remove_prefix(tag + 2);
        if (auto excerpt = what.find("; last read:"); excerpt != std::string_view::npos) what = what.substr(0, excerpt);
        if (overflow_) what = "number out of range";
        if (what.rfind("parse error at line", 0) == 0) error_ = std::string(what);
        else error_ = std::string(what) + " at " + LineColumn(text_, position);
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool overflow() const { return overflow_; }
    size_t faultAt() const { return faultAt_; }
    const std::string& faultToken() const { return faultToken_; }
    const std::string& error() const { return error_; }
    Json& root() { return root_; }
    int depth() const { return static_cast<int>(stack_.size()); }

private:
    // In salvage mode, the value being built for the current top-level member.
    bool AtTopMember() const { return salvage_ && stack_.size() == 1; }

    // Stores v where the open container expects it and returns its address, or nullptr when a
    // salvage meets a top level that is no object. The address stays good while it is on the
    // stack: only the innermost container grows, and its elements are not on the stack at that
    // moment.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            if (salvage_ && !v.is_object()) return nullptr;
            root_ = std::move(v);
            return &root_;
        }
        // In a salvage the value is built in member_, outside root_, so a container cut off
        // halfway never shows up in root_.
        if (AtTopMember()) {
            member_ = std::move(v);
            return &member_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // A repeated key keeps its first place and takes the last value, as the library's own
        // operator[] does; the key is moved in rather than copied.
        auto& members = parent.get_ref<Json::object_t&>();
        for (auto& m : members)
            if (m.first == key_) {
                m.second = std::move(v);
                return &m.second;
            }
        members.emplace_back(std::move(key_), std::move(v));
        return &members.back().second;
    }
    void Commit() { root_[memberKey_] = std::move(member_); }

    bool Put(Json&& v) {
        const bool top = AtTopMember();
        if (top) memberKey_ = key_;
        if (!Place(std::move(v))) return Refuse("top level is not an object");
        if (top) Commit();
        return true;
    }
    bool Open(Json&& v) {
        // Checked before the container is stored: with maxDepth 128 the stack may hold 128 open
        // containers, and the 129th stops the parse.
        if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
            tooDeep_ = true;
            return false;
        }
        // Taken now because keys inside this container will overwrite key_ before Close commits
        // it.
        if (AtTopMember()) memberKey_ = key_;
        Json* slot = Place(std::move(v));
        if (!slot) return Refuse("top level is not an object");
        stack_.push_back(slot);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // After the pop, one open container means the one just closed was a direct member of the
        // top-level object. In a salvage of {"a":1,"b":[2, the member a is committed by Put, while
        // b does not reach this line and is left out.
        if (AtTopMember()) Commit();
        return true;
    }
    bool Refuse(const std::string& why) {
        error_ = why;
        return false;
    }
    void Warn(const std::string& what) {
        if (limits_.name.empty() || warnings_++ >= 5) return;
        spdlog::warn("{}: {}", limits_.name, what);
    }

    std::string_view text_;
    const JsonLimits& limits_;
    bool salvage_;
    Json root_;
    Json member_;
    std::string key_, memberKey_;
    std::vector<Json*> stack_;
    bool tooDeep_ = false, overflow_ = false;
    size_t faultAt_ = 0;
    std::string faultToken_, error_;
    int warnings_ = 0;
};

// Parses `text`; a number that overflows even a double stops the library's parser, so each one is
// written over with null and the text parsed again (a few at most in any file we would keep).
bool Run(std::string_view text, const JsonLimits& limits, bool salvage, Json& out, std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = "too large (" + std::to_string(text.size()) + " bytes, at most " + std::to_string(limits.maxBytes) + ")";
        return false;
    }
    // The library takes a NUL byte for the end of the text and would accept "{}\0anything"; no
    // JSON text holds one, so it is a fault at that byte (a salvage keeps what precedes it).
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const std::string where = "a NUL byte at " + LineColumn(text, nul);
        if (salvage) {
            std::string ignored;
            // The prefix holds no NUL, so this recurses only once; its own error is dropped
            // because the NUL is the fault to report.
            Run(text.substr(0, nul), limits, true, out, ignored);
        }
        error = where;
        return false;
    }
    std::string patched;
    std::string_view current = text;
    for (int pass = 0;; ++pass) {
        DomBuilder b(current, limits, salvage);
        const bool ok = Json::sax_parse(current.begin(), current.end(), &b);
        if (ok) {
            out = std::move(b.root());
            error.clear();
            return true;
        }
        if (b.overflow() && pass < 16) {
            const size_t len = b.faultToken().size();
            // The fault is reported once the token has been read, so the search runs backwards
            // from there to find where it starts.
            const size_t at = current.rfind(b.faultToken(), b.faultAt());
            if (len >= 4 && at != std::string_view::npos) {
                if (!limits.name.empty())
                    spdlog::warn("{}: number {} at {} is too large; read as null", limits.name,
                                 b.faultToken().substr(0, 40), LineColumn(current, at));
                if (patched.empty()) patched.assign(text);
                // Padding keeps the length, so later offsets still match the original text:
                // {"a":1e400} becomes {"a":null } with one space. A token under four characters
                // could not take the word, hence the test on len.
                patched.replace(at, len, "null" + std::string(len - 4, ' '));
                current = patched;
                continue;
            }
        }
        // Stopping for depth does not go through parse_error and leaves error_ empty, so this flag
        // is looked at first.
        if (b.tooDeep()) error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        else if (!b.error().empty()) error = b.error();
        else error = "not valid JSON";
        if (salvage && b.root().is_object()) out = std::move(b.root());
        return false;
    }
}

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, const JsonLimits& limits) {
    Json doc;
    std::string why;
    if (!Run(text, limits, false, doc, why)) {
        // Written on failure only, so test the result and not the string; SalvageObject, by
        // contrast, writes it on each call.
        if (error) *error = why;
        return std::nullopt;
    }
    return doc;
}

std::optional<Json> ParseObject(std::string_view text, std::string* error, const JsonLimits& limits) {
    auto doc = ParseJson(text, error, limits);
    if (doc && !doc->is_object()) {
        if (error) *error = std::string("top level is ") + doc->type_name() + ", not an object";
        return std::nullopt;
    }
    return doc;
}

Json SalvageObject(std::string_view text, std::string* error, const JsonLimits& limits) {
    // Run replaces this empty object only with another object, so a text that is too large or
    // unreadable from the start yields {}.
    Json doc = Json::object();
    std::string why;
    Run(text, limits, true, doc, why);
    if (!doc.is_object()) doc = Json::object();
    if (error) *error = why;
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

// Scans the members in order, as ordered_map has no index, so the cost grows with the object's
// size. The pointer is good only until the document is changed or destroyed.
const Json* Member(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

float ReadFloat(const Json* v, float def) {
    if (!v || !v->is_number()) return def;
    const double d = v->get<double>();
    return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(d) : def;
}

int ReadInt(const Json* v, int def) {
    if (!v || !v->is_number()) return def;
    // is_number_integer is true for unsigned values too, so those are kept out here and handled
    // below; read as int64, one above 2^63 would turn negative.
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
    // NaN would pass both range tests below and reach the cast, which is undefined for a value an
    // int cannot hold. With those tests 3e9 gives 2147483647, while -2.9 is simply truncated to
    // -2.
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
        // A short array works because MemberAt gives nullptr past the end, which ReadFloat turns
        // into 0: [1,2] reads as (1,2,0).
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
    // Fifteen digits with sign, point and exponent take at most 22 characters, so the result fits
    // buf. 1e20 comes out as 1E+20 after the loop.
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
    // Needs i below s.size(), as this first byte is read unchecked; cont tests the bound for the
    // rest, so a sequence cut by the end gives 0.
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
        // would be a surrogate (U+D800 to U+DFFF).
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 has the same overlong rule with 90 as its lowest second byte; after F4 one above 8F
        // would pass U+10FFFF, the last code point.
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
                // Skips the ++i after the switch, since i has already moved past the whole
                // sequence; the other branches consume one byte and rely on it.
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

// Recurses once per nesting level; a parsed tree is bounded by maxDepth, one built in code only by
// its maker.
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
        // A whole double loses its type in the text: 5.0 is written as 5 and parses back as an
        // integer, which ReadFloat and ReadInt both accept.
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
            // Each bad byte gets its own three-byte replacement and the scan resumes at the next
            // byte: a, FF, b becomes five bytes, more than was reserved.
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
