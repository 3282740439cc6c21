#include "engine/platform/Application.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#ifndef CARROM_VERSION
#define CARROM_VERSION "0.0.0"
#endif

namespace engine {

namespace {

// State shared by the static methods; no lock guards it.
struct AppState {
    std::vector<std::string> opened;
    bool recordOnly = false;
    std::filesystem::path dataPath;
    std::filesystem::path assetsPath;
};

AppState& State() {
    // Built at first use, so it is ready even for a call made while other statics are being set
    // up.
    static AppState state;
    return state;
}

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool Headless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

// A desktop has no store app: a store link goes to the store's web page instead.
std::string ForDesktop(const std::string& url, const std::string& scheme) {
#if defined(__ANDROID__)
    (void)scheme;
    return url;
#else
    const std::string prefix = "market://details";
    if (scheme == "market" && url.compare(0, prefix.size(), prefix) == 0)
        return "https://play.google.com/store/apps/details" + url.substr(prefix.size());
#if defined(__EMSCRIPTEN__)
    // The browser build's page serves the shipped pages beside the game, under assets/.
    if (scheme == "file") {
        auto rel = std::filesystem::path(url.substr(std::string_view("file://").size()))
                       .lexically_relative(State().assetsPath);
        return "assets/" + rel.generic_string();
    }
#endif
    return url;
#endif
}

// file:// only for pages shipped in the assets folder (the privacy and terms pages), never for
// anything outside it.
bool IsShippedPage(const std::string& url) {
    const std::string prefix = "file://";
    // While no assets folder is set, no page counts as shipped.
    if (url.compare(0, prefix.size(), prefix) != 0 || State().assetsPath.empty()) return false;
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(State().assetsPath, ec);
    auto file = std::filesystem::weakly_canonical(std::filesystem::path(url.substr(prefix.size())), ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
    auto rel = file.lexically_relative(root);
    // With root /a, the file /a/p.html gives "p.html" and passes; /b/p.html gives "../b/p.html"
    // and is refused.
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

std::string Application::Version() { return CARROM_VERSION; }

std::string Application::Identifier() { return "com.carrom.trickshot"; }

bool Application::IsDebugBuild() {
#ifdef CARROM_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

void Application::OpenURL(const std::string& url) {
    std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market" &&
        !(scheme == "file" && IsShippedPage(url))) {
        spdlog::warn("OpenURL: refused '{}' (scheme '{}' is not allowed)", url, scheme);
        return;
    }
    // Recorded before the launch and as the caller gave it, so the list holds neither the
    // rewritten target nor any sign that the launch failed.
    State().opened.push_back(url);
    if (State().recordOnly || Headless()) {
        spdlog::info("OpenURL (recorded): {}", url);
        return;
    }
    std::string target = ForDesktop(url, scheme);
    if (SDL_OpenURL(target.c_str()) != 0) spdlog::warn("OpenURL: could not open {}: {}", target, SDL_GetError());
}

// A reference to the live list: later OpenURL and ClearOpenedUrls calls change what the caller
// sees.
const std::vector<std::string>& Application::OpenedUrls() { return State().opened; }

void Application::ClearOpenedUrls() { State().opened.clear(); }

void Application::SetRecordOnly(bool recordOnly) { State().recordOnly = recordOnly; }

std::filesystem::path Application::PersistentDataPath() { return State().dataPath; }

void Application::SetPersistentDataPath(const std::filesystem::path& path) { State().dataPath = path; }

std::filesystem::path Application::StreamingAssetsPath() { return State().assetsPath; }

void Application::SetStreamingAssetsPath(const std::filesystem::path& path) { State().assetsPath = path; }

} // namespace engine
