// Strict application/x-www-form-urlencoded decoding for the server's few fixed forms.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelserver {

/// Decodes `text` into its fields. Refused (nullopt, with `error` set): a field that is not in
/// `allowed`, a field given twice, a pair without '=', a bad or truncated %-escape, and a missing
/// field of `allowed` (every allowed field is required).
std::optional<std::map<std::string, std::string>> DecodeForm(std::string_view text,
                                                             const std::vector<std::string>& allowed,
                                                             std::string& error);

}  // namespace levelserver
