/*
 * Keeps the current match setup in one record for the whole process, and reads and writes the
 * player names and opponent choice in Prefs. The six names are stored as one text with commas
 * between them, so Join removes commas inside names and Split always returns six. Loading and
 * saving do not touch the record. HasNoLetter checks a name by decoding its UTF-8 and testing each
 * code point.
 */
#include "game/classic/MatchSetup.h"

#include <cstdint>

#include <spdlog/spdlog.h>

#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"

namespace {
MatchSetup& Record() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static MatchSetup setup;
    return setup;
}

// The variable exists to run the lambda during static initialisation, which registers the reset
// hook without a call from elsewhere.
const bool registered = [] {
    engine::testing::Harness::AddProcessResetHook([] { MatchSetup::Reset(); });
    return true;
}();

// Decodes one code point; malformed bytes come back as U+FFFD and advance by one.
char32_t Next(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: 0xE0 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            // Advancing by one lets the byte that broke the sequence be read on its own: 0xC3
            // followed by 'A' gives U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        c = (c << 6) | (cb & 0x3F);
    }
    i += len;
    return c;
}

// Letters by block, without a Unicode database: outside ASCII everything counts as a letter except
// the blocks of punctuation, symbols, digits, spaces, combining marks and format characters a name
// field can receive. Devanagari, Arabic, Chinese and the other scripts' letters count.
bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    struct Range {
        char32_t lo, hi;
    };
    // Both ends are included, and gaps are deliberate letters, such as 0xAA and 0xB5. U+FFFD is
    // listed so that malformed bytes never count as letters.
    static constexpr Range kNotLetters[] = {
        {0x80, 0xA9},     {0xAB, 0xB4},     {0xB6, 0xB9},     {0xBB, 0xBF},     {0xD7, 0xD7},
        {0xF7, 0xF7},     {0x2B9, 0x36F},   {0x483, 0x489},   {0x591, 0x5C7},   {0x600, 0x61F},
        {0x64B, 0x66D},   {0x6D4, 0x6D4},   {0x6D6, 0x6ED},   {0x6F0, 0x6F9},   {0x900, 0x903},
        {0x93A, 0x94F},   {0x951, 0x957},   {0x962, 0x970},   {0x9E6, 0x9EF},   {0xE50, 0xE59},
        {0xFFFD, 0xFFFD}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x2000, 0x2BFF}, {0x2E00, 0x2E7F},
        {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0xFE00, 0xFE6F}, {0xFEFF, 0xFEFF},
        {0xFF00, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF}, {0x1F000, 0x1FAFF},
        {0xE0000, 0xE007F},
    };
    for (const Range& r : kNotLetters)
        if (c >= r.lo && c <= r.hi) return false;
    // Four bytes can encode values past the end of Unicode; those are no letters.
    return c <= 0x10FFFF;
}
} // namespace

MatchSetup& MatchSetup::Current() { return Record(); }

// Assigns into the same object, so references from Current() stay valid and see the defaults.
void MatchSetup::Reset() { Record() = MatchSetup{}; }

std::string MatchSetup::DefaultName(int position) {
    // Numbering restarts after the first two: positions 0 and 1 give 1 and 2, positions 2 to 5
    // give 1 to 4.
    const int n = position < 2 ? position + 1 : position - 1;
    return "Player " + std::to_string(n);
}

std::array<std::string, 6> MatchSetup::Split(std::string_view stored) {
    std::array<std::string, 6> out;
    size_t at = 0;
    int i = 0;
    // The comparison includes the end, so a trailing comma yields one more, empty name. After the
    // last piece, at is one past the size and the loop stops.
    for (; i < 6 && at <= stored.size(); ++i) {
        size_t comma = stored.find(',', at);
        if (comma == std::string_view::npos) comma = stored.size();
        out[i] = std::string(stored.substr(at, comma - at));
        at = comma + 1;
    }
    if (i < 6) spdlog::warn("\"{}\" holds {} names, not 6; the missing ones get their defaults", kKey, i);
    for (; i < 6; ++i) out[i] = DefaultName(i);
    // After exactly six names at lies past the end, so reaching this means text is left over.
    if (at <= stored.size()) spdlog::warn("\"{}\" holds more than 6 names; the extra ones are dropped", kKey);
    return out;
}

std::string MatchSetup::Join(const std::array<std::string, 6>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        // A comma kept inside a name would split it in two on loading and shift the names after
        // it.
        for (char c : names[i])
            if (c != ',') out += c;
    }
    return out;
}

std::array<std::string, 6> MatchSetup::Load() {
    if (!engine::Prefs::HasKey(kKey)) return Split(kDefaultText);
    return Split(engine::Prefs::GetString(kKey));
}

void MatchSetup::Save(const std::array<std::string, 6>& names) { engine::Prefs::SetString(kKey, Join(names)); }

bool MatchSetup::HasNoLetter(std::string_view utf8) {
    // Next moves i forward by at least one byte, so the loop ends on malformed text too. Empty
    // text has no letter and gives true.
    for (size_t i = 0; i < utf8.size();)
        if (IsLetter(Next(utf8, i))) return false;
    return true;
}

std::string MatchSetup::LoadComputer() {
    if (!engine::Prefs::HasKey(kComputerKey)) return "off";
    const std::string v = engine::Prefs::GetString(kComputerKey);
    if (v == "off" || v == "easy" || v == "medium" || v == "hard") return v;
    // The stored value is left as it is, so the warning returns on each load until a new choice is
    // saved.
    spdlog::warn("stored opponent choice '{}' is not off/easy/medium/hard; playing a friend", v);
    return "off";
}

void MatchSetup::SaveComputer(const std::string& level) { engine::Prefs::SetString(kComputerKey, level); }
