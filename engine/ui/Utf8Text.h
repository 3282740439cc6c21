// Editing typed UTF-8 text by whole characters, shared by the input field and the GUI text field.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

namespace engine::utf8 {

/// Byte length of the sequence starting with `lead` (1 for a stray byte).
inline size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

inline size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

/// Cuts to `limit` code points (0 or less: no limit).
inline std::string Truncate(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t i = 0, n = 0;
    while (i < s.size() && n < static_cast<size_t>(limit)) {
        i += SequenceLength(static_cast<unsigned char>(s[i]));
        ++n;
    }
    s.resize(std::min(i, s.size()));
    return s;
}

/// Removes the last character (Backspace).
inline void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.resize(i);
}

} // namespace engine::utf8
