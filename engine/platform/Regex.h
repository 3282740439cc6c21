// Regular-expression replace (ECMAScript syntax, as std::regex reads it).
#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Regex {
public:
    /// input with every match of pattern replaced. The replacement may use $& and $1..$9. A pattern
    /// that does not compile, or an input longer than kMaxInput, is logged and the input comes back
    /// unchanged.
    static std::string Replace(const std::string& input, const std::string& pattern, const std::string& replacement);

    /// std::regex matches by recursion, about 150 bytes of stack per matched character (several
    /// times that under AddressSanitizer), so a long lazy ".*?" overflows an ordinary stack. Replace
    /// runs on its own thread with kStackBytes of stack, and refuses inputs that might not fit.
    static constexpr size_t kStackBytes = size_t{256} << 20;
    static constexpr size_t kMaxInput = size_t{256} << 10;
};

} // namespace engine
