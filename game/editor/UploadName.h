#pragma once
// The one rule for a level author's upload name, shared by the editor (checked before sending)
// and the level server (checked on arrival): it becomes a file name on the server, so only
// letters, digits, '-' and '_', 1 to 64 of them.
#include <string_view>

namespace Carrom {

inline constexpr std::size_t kMaxUploadNameLength = 64;

inline bool IsValidUploadName(std::string_view name) {
  if (name.empty() || name.size() > kMaxUploadNameLength) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace Carrom
