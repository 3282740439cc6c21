// Included first in every source of the browser build: what emscripten 3.1.6's libc++ lacks.
#pragma once
#ifdef __cplusplus
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace std {
// Floating-point from_chars (libc++ has only the integer forms here), "C"-locale strtod with
// from_chars' rules: no leading spaces or '+', no hexadecimal prefix.
namespace carrom_compat {
template <class T>
from_chars_result ParseFloat(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    long double v = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(v);
    return {stop, errc()};
}
} // namespace carrom_compat
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return carrom_compat::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return carrom_compat::ParseFloat(first, last, value);
}
// Floating-point to_chars with a precision, by printf's %g / %f / %e (same digits).
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    const char* pattern = fmt == chars_format::fixed ? "%.*f" : fmt == chars_format::scientific ? "%.*e" : "%.*g";
    char buf[512];
    int n = snprintf(buf, sizeof buf, pattern, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first) return {last, errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, errc()};
}
} // namespace std
#endif
