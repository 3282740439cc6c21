// Facts about the running app (version, identifier, build kind, folders) and opening URLs in the
// system's browser or store app.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    /// The version text of this build, such as "1.0.0".
    static std::string Version();
    /// The package name under which the app is published.
    static std::string Identifier();
    static bool IsDebugBuild();

    /// Opens an http, https, mailto or market URL, or a file:// URL of a file inside the assets
    /// folder, with the system (SDL_OpenURL); anything else is logged and refused. Every accepted URL is appended to OpenedUrls(). When recording only,
    /// and in headless runs (SDL_VIDEODRIVER=dummy), nothing is launched.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();
    static void SetRecordOnly(bool recordOnly);

    /// The writable data folder and the read-only shipped assets folder; the app sets both at
    /// start-up from its command line and platform.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static std::filesystem::path StreamingAssetsPath();
    static void SetStreamingAssetsPath(const std::filesystem::path& path);
};

} // namespace engine
