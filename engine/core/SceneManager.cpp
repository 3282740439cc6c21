/*
 * Keeps a table of known scenes and swaps the active scene for one of them. LoadScene just stores
 * a copy of the table entry for ApplyPendingLoad to consume later, while LoadSceneNow builds at
 * once; both end in Build. Build reads and parses before it touches the world, then destroys the
 * old objects, creates the new Scene, fills it and notifies the listeners. The state is static,
 * and the table must be set before a lookup can succeed.
 */
#include "engine/core/SceneManager.h"

#include <spdlog/spdlog.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : World::objects())
        if (o->scene() == this && !o->destroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

// Reads into a local table and swaps it in after both arrays have passed, so a bad file leaves the
// previous table in place.
bool SceneManager::LoadBuildTable(std::string* error) {
    auto fail = [&](const std::string& msg) {
        spdlog::error("Scenes/build: {}", msg);
        if (error) *error = msg;
        return false;
    };
    auto text = Assets::LoadText("Scenes/build");
    if (!text) return fail("scene table not found");
    std::string why;
    auto parsed = ParseObject(*text, &why, {.name = "Scenes/build"});
    if (!parsed) return fail("not a JSON object: " + why);
    const Json& doc = *parsed;
    std::vector<Entry> table;
    // A missing key counts as an empty list. Positions in "scenes" become build indices, while
    // "named" entries get -1: two scenes and one named entry give 0, 1 and -1.
    auto read = [&](const char* key, bool indexed) {
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_array()) return fail(std::string(key) + ": expected an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                return fail(std::string(key) + "[" + std::to_string(i) + "].name: expected a scene name");
            Entry en;
            en.name = e["name"].get<std::string>();
            en.asset = ReadString(Member(e, "asset"), "Scenes/" + en.name);
            en.buildIndex = indexed ? static_cast<int>(i) : -1;
            table.push_back(std::move(en));
        }
        return true;
    };
    if (!read("scenes", true) || !read("named", false)) return false;
    table_ = std::move(table);
    return true;
}

void SceneManager::SetBuildTable(std::vector<Entry> entries) { table_ = std::move(entries); }

int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& e : table_)
        if (e.buildIndex >= 0) ++n;
    return n;
}

// The pointer leads into table_ and goes stale once the table is replaced, so LoadScene stores a
// copy. On duplicate names the first entry wins.
const SceneManager::Entry* SceneManager::Lookup(const std::string& name) {
    for (auto& e : table_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneManager::Entry* SceneManager::Lookup(int index) {
    for (auto& e : table_)
        if (e.buildIndex == index) return &e;
    return nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
    if (const Entry* e = Lookup(buildIndex)) pending_ = *e;
    else spdlog::error("LoadScene: no scene with build index {}", buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
    if (const Entry* e = Lookup(name)) pending_ = *e;
    else spdlog::error("LoadScene: no scene named '{}'", name);
}

bool SceneManager::ApplyPendingLoad() {
    if (!pending_) return false;
    // Copied and cleared before Build, so a LoadScene called by an OnDestroy or a listener
    // meanwhile is kept as the next request. A failed build drops the request.
    Entry e = *pending_;
    pending_.reset();
    return Build(e);
}

// The name is tried first: a scene called "3" wins over build index 3.
bool SceneManager::LoadSceneNow(const std::string& name) {
    if (const Entry* e = Lookup(name)) return Build(*e);
    // A number names a build index.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) return LoadSceneNow(std::stoi(name));
    spdlog::error("LoadScene: no scene named '{}'", name);
    return false;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (const Entry* e = Lookup(buildIndex)) return Build(*e);
    spdlog::error("LoadScene: no scene with build index {}", buildIndex);
    return false;
}

bool SceneManager::Build(const Entry& e) {
    // Read and parse first: a scene that cannot be built leaves the current one playing.
    auto text = Assets::LoadText(e.asset);
    if (!text) {
        spdlog::error("{}: scene file not found or unreadable; staying in '{}'", e.asset, GetActiveScene()->name());
        return false;
    }
    // A level restart reloads its scene; the same text is not parsed again.
    struct Parsed {
        std::string text;
        std::shared_ptr<const Json> doc;
    };
    static std::map<std::string, Parsed> parsed;
    // The whole text is compared below, so a file edited between two loads is parsed again.
    Parsed& cached = parsed[(Assets::Root() / e.asset).string()];
    if (!cached.doc || cached.text != *text) {
        std::string why;
        auto doc = ParseJson(*text, &why, {.name = e.asset});
        if (!doc) {
            spdlog::error("{}: not valid JSON; staying in '{}': {}", e.asset, GetActiveScene()->name(), why);
            cached = {};
            return false;
        }
        cached = {*text, std::make_shared<Json>(std::move(*doc))};
    }
    std::shared_ptr<const Json> doc = cached.doc;

    Scene* keep = KeepAliveScene();
    World::DestroySceneObjects([keep](const Scene* s) { return s != keep; });
    // Old scenes are kept rather than freed, so raw Scene pointers handed out earlier stay valid.
    if (active_) retired_.push_back(std::move(active_));
    active_ = std::make_unique<Scene>(e.name, e.buildIndex);
    BuildSceneObjects(doc, e.asset);
    for (auto& fn : loaded_) fn(*active_);
    return true;
}

// Made on demand, so callers get a scene even before the first load or after Reset.
Scene* SceneManager::GetActiveScene() {
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -1);
    return active_.get();
}

Scene* SceneManager::KeepAliveScene() {
    if (!keepAlive_) keepAlive_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return keepAlive_.get();
}

// The scene table and the keep-alive scene stay; listeners have to be added again.
void SceneManager::Reset() {
    pending_.reset();
    if (active_) retired_.push_back(std::move(active_));
    loaded_.clear();
}

} // namespace engine
