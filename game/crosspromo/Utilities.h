// The plugin's service operations: a lookup that tries the cache, then the network, then the
// shipped assets; plain GET requests; writes into the data folder; an internet check. Every
// routine runs on the plugin object, so it outlives the scene that asked.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace TavroPlugin {

/// What a lookup found: the bytes and where they came from.
struct FetchedData {
    std::string url;
    std::vector<uint8_t> bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

class Utilities {
public:
    /// Runs the routine on the plugin object; an empty handle (and a log line) without one.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    /// One callback: the cached copy under the data folder, else (when the device reports a
    /// network) `server` + "/" + `path`, stored in the cache on a 2xx answer, else the shipped copy
    /// under the assets folder, else none. `path` is relative ("a/b.xml"); ".." is refused.
    static void GetDataFromCacheOrInternetOrAssets(const std::string& server, const std::string& path,
                                                   std::function<void(std::optional<FetchedData>)> action,
                                                   engine::HttpOptions options = {});
    static engine::Routine GET(std::string url, std::function<void(engine::HttpRequest&)> action,
                               engine::HttpOptions options = {});
    static void SendGetRequest(const std::string& url, std::function<void(engine::HttpRequest&)> action,
                               engine::HttpOptions options = {});
    /// Atomic writes below the data folder (through the engine's file layer).
    static bool SaveDataInPersistantStorage(const std::string& pathInStorage, const std::vector<uint8_t>& data);
    static bool SaveTextInPersistantStorage(const std::string& pathInStorage, const std::string& content);
    /// true as soon as one configured site answers (any HTTP answer), false when none does.
    static void CheckInternetConnection(std::function<void(bool)> action);

    /// http:// or https:// (any case).
    static bool IsWebUrl(const std::string& url);
};

}  // namespace TavroPlugin
