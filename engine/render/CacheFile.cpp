/*
 * Runs a caller's callback on a scratch stream named after the target plus ".tmp", then moves the
 * result into place.
 */
#include "engine/render/CacheFile.h"

#include <fstream>
#include <system_error>

namespace engine {

bool WriteCacheFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& fill) {
    std::error_code ec;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) fill(out);
        if (!out) {
            // Closed first, since Windows refuses to delete a file that is still open.
            out.close();
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // The stream's scope has ended, so its buffer is flushed before the move.
    std::filesystem::rename(tmp, file, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

} // namespace engine
