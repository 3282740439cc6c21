// Writing a file of one of the on-disk caches (rasters, glyphs): whole files only, so a reader
// never sees one half written. Not synced: a cache file lost in a crash is simply made again.
#pragma once
#include <filesystem>
#include <functional>
#include <ostream>

namespace engine {

/// Writes `file` through `fill` into a temporary beside it and renames it over the old one.
/// False (nothing left behind) when a write or the rename fails.
bool WriteCacheFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& fill);

} // namespace engine
