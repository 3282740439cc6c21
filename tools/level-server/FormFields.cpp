/*
 * Turns an urlencoded form body into a map and refuses whatever does not match the expected set of
 * fields. DecodeForm cuts the text at '&' and '=', Unescape decodes each half, and the checks on
 * the names ensure that a returned map holds exactly the allowed ones. The first problem found
 * ends the work, with the reason in error.
 */
#include "FormFields.h"

#include <algorithm>

namespace levelserver {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two digits must follow: in "%41" they give 4 * 16 + 1 = 65, 'A', while "%4" stops
            // here.
            if (i + 2 >= in.size()) return false;
            const int hi = HexValue(in[i + 1]);
            const int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

std::optional<std::map<std::string, std::string>> DecodeForm(std::string_view text,
                                                             const std::vector<std::string>& allowed,
                                                             std::string& error) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // The <= lets an empty text, or the nothing after a trailing '&', through as an empty pair,
    // which is refused for lacking '='.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            error = "malformed form: a field without '='";
            return std::nullopt;
        }
        std::string key, value;
        // Splitting comes before decoding, so an escaped %26 or %3D stays part of the data.
        if (!Unescape(pair.substr(0, eq), key) || !Unescape(pair.substr(eq + 1), value)) {
            error = "malformed form: bad %-escape";
            return std::nullopt;
        }
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            error = "unexpected form field";
            return std::nullopt;
        }
        if (!fields.emplace(std::move(key), std::move(value)).second) {
            error = "form field given twice";
            return std::nullopt;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    for (const auto& name : allowed) {
        if (!fields.count(name)) {
            error = "missing form field '" + name + "'";
            return std::nullopt;
        }
    }
    return fields;
}

}  // namespace levelserver
