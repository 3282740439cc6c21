/*
 * Fetches plugin files through a chain of sources, sends plain GET requests, writes to the data
 * folder and checks for a connection. The public calls wrap coroutines and hand them to
 * StartRoutine, which runs them on the plugin object. Results come back through a callback;
 * without a plugin object nothing starts and the callback is not called. Lookups and saves share
 * one path check, so both accept the same names.
 */
#include "game/crosspromo/Utilities.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/storage/Files.h"
#include "game/crosspromo/PluginManager.h"
#include "game/crosspromo/TavroPluginConfig.h"

namespace TavroPlugin {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Goes through the path segment by segment and refuses an empty one, "." and "..". The loop also
// runs when start equals the size, which is how a trailing slash is caught: "a/b/" has size 4,
// after "b" start is 4, and the last segment is empty.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// The strings come by value because the coroutine still uses them after co_await, when the
// caller's originals may be gone.
engine::Routine Lookup(std::string server, std::string path, std::function<void(std::optional<FetchedData>)> action,
                       engine::HttpOptions options) {
    if (!SafeRelative(path)) {
        PluginManager::Log("refused lookup path " + path);
        action(std::nullopt);
        co_return;
    }
    // 1. The cache, read through the data-folder layer.
    const std::string cacheUrl = "file://" + (engine::Application::PersistentDataPath() / path).string();
    PluginManager::Log("Downloading from " + cacheUrl);
    // A cached file ends the lookup with no check of its age, so a newer file on the server is not
    // seen while the cached one can be read.
    if (auto bytes = engine::Files::ReadBytes(path)) {
        action(FetchedData{cacheUrl, std::move(*bytes)});
        co_return;
    }
    PluginManager::Log("File not found at " + cacheUrl);

    // 2. The network, when the device reports one; only a 2xx answer counts.
    const auto reach = engine::Device::InternetReachability();
    if (!server.empty() && reach != engine::Reachability::NotReachable) {
        const std::string url = server + "/" + path;
        PluginManager::Log("Downloading from " + url);
        auto req = engine::Http::Get(url, options);
        co_await req;
        if (req->ok()) {
            // The result of the write is not looked at: the caller gets the bytes even if caching
            // fails, and the next lookup tries the network again.
            Utilities::SaveDataInPersistantStorage(path, req->bytes());
            action(FetchedData{url, req->bytes()});
            co_return;
        }
        PluginManager::Log(req->error().value_or("status " + std::to_string(req->status())));
    }

    // 3. The copy shipped with the game.
    const std::string assetUrl = "file://" + (engine::Application::StreamingAssetsPath() / path).string();
    PluginManager::Log("Downloading from " + assetUrl);
    auto req = engine::Http::Get(assetUrl, options);
    co_await req;
    if (req->ok()) {
        action(FetchedData{assetUrl, req->bytes()});
        co_return;
    }
    PluginManager::Log(req->error().value_or("not found"));
    action(std::nullopt);
}

// Asks the sites one after another, each with a limit of 2000 ms, so three silent sites can take
// about 6 seconds before the answer is false. An empty list gives false without any request.
engine::Routine Check(std::vector<std::string> sites, std::function<void(bool)> action) {
    engine::HttpOptions options;
    options.connectTimeoutMs = TavroPluginConfig::kCheckTimeoutMs;
    options.totalTimeoutMs = TavroPluginConfig::kCheckTimeoutMs;
    options.maxBodyBytes = 64 * 1024;
    for (const auto& site : sites) {
        auto req = engine::Http::Get(site, options);
        co_await req;
        // Only a request error counts as no connection; a 404 still proves that a server answered.
        if (!req->error()) {
            action(true);
            co_return;
        }
    }
    action(false);
}

}  // namespace

bool Utilities::IsWebUrl(const std::string& url) {
    const std::string l = Lower(url.substr(0, 8));
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

engine::RoutineHandle Utilities::StartRoutine(engine::Routine routine) {
    PluginManager* plugin = PluginManager::Instance();
    if (!plugin) {
        spdlog::warn("cross-promotion: no plugin object in this scene; nothing started");
        return {};
    }
    return plugin->StartRoutine(std::move(routine));
}

void Utilities::GetDataFromCacheOrInternetOrAssets(const std::string& server, const std::string& path,
                                                   std::function<void(std::optional<FetchedData>)> action,
                                                   engine::HttpOptions options) {
    if (!PluginManager::Instance()) {
        spdlog::warn("cross-promotion: no plugin object; lookup of {} not started", path);
        return;
    }
    StartRoutine(Lookup(server, path, std::move(action), options));
}

engine::Routine Utilities::GET(std::string url, std::function<void(engine::HttpRequest&)> action,
                               engine::HttpOptions options) {
    PluginManager::Log("Sending GET request to " + url);
    auto req = engine::Http::Get(url, options);
    co_await req;
    // Runs for failed requests too, so the callback has to look at ok() or error() itself.
    action(*req);
}

void Utilities::SendGetRequest(const std::string& url, std::function<void(engine::HttpRequest&)> action,
                               engine::HttpOptions options) {
    StartRoutine(GET(url, std::move(action), options));
}

bool Utilities::SaveDataInPersistantStorage(const std::string& pathInStorage, const std::vector<uint8_t>& data) {
    if (!SafeRelative(pathInStorage)) return false;
    return engine::Files::WriteBytes(pathInStorage, data);
}

bool Utilities::SaveTextInPersistantStorage(const std::string& pathInStorage, const std::string& content) {
    if (!SafeRelative(pathInStorage)) return false;
    return engine::Files::WriteText(pathInStorage, content);
}

void Utilities::CheckInternetConnection(std::function<void(bool)> action) {
    if (!PluginManager::Instance()) {
        spdlog::warn("cross-promotion: no plugin object; internet check not started");
        return;
    }
    StartRoutine(Check(TavroPluginConfig::InternetCheckSites(), std::move(action)));
}

}  // namespace TavroPlugin
