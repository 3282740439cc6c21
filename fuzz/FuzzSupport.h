// Shared set-up of the fuzz programs: quiet logs (a log line per input would cost more than the
// parse), and the text of the input.
#pragma once
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() { spdlog::set_level(spdlog::level::off); }

/// Stops the program as a finding when a property of the reader does not hold.
#define FUZZ_CHECK(cond)                                                                    \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

} // namespace fuzz

// The libraries under SDL keep small allocations for the life of the process; a leak report at
// exit would only name them.
extern "C" inline const char* __asan_default_options() { return "detect_leaks=0"; }
