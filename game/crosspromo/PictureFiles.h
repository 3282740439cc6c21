// Names and sizes of downloaded pictures, decided before anything is written or decoded.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TavroPlugin::MoreApps {

/// The part of the URL after its last '/' (the whole URL when it has none).
std::string PictureFileName(const std::string& url);
/// A name that is safe as one file inside the cache folder: not empty, ".", "..", no slash,
/// backslash, control byte or query, at most 128 bytes.
bool IsSafeFileName(const std::string& name);
/// "img_" + a 64-bit FNV-1a hash of the URL in hex: the name of a picture whose own name is unsafe
/// or shared with another picture of the list.
std::string HashedFileName(const std::string& url);
/// Cache names for a list's picture URLs: the URL's own file name where it is safe and no other
/// URL of the list ends in it, the hashed name otherwise.
std::vector<std::string> CacheFileNames(const std::vector<std::string>& urls);
/// Width and height from a PNG or JPEG header; nothing for other or damaged data.
std::optional<std::pair<int, int>> PictureSize(const std::vector<uint8_t>& bytes);

}  // namespace TavroPlugin::MoreApps
