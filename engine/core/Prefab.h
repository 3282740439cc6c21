// Scene and prefab files: trees of objects as JSON, built into live objects.
//
// An object node: {"name":"Coin","tag":"Player","layer":"Default","active":true,
//   "transform":{"position":[x,y,z],"rotation":deg,"scale":[x,y,z]},
//   "components":[{"type":"CircleCollider2D","radius":0.4}, ...], "children":[ nodes ]}
// A nested prefab instance: {"prefab":"Prefabs/PopUp", ...the same fields as overrides...,
//   "overrides":{"Background/NextLevel":{"active":false,"components":{"Text":{"text":"Hi"}}}}}
// where "components" as an object merges properties into the first component of that type (or
// adds it). References are "/"-paths of names relative to the nearest prefab instance root ("."
// is that root); a leading "/" starts from the scene's root objects.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
using Json = nlohmann::ordered_json;

/// Where a built object came from: the expanded node, so a live object can be copied.
struct PrefabNode {
    std::string file;
    std::shared_ptr<const Json> root; // keeps the document alive
    const Json* node = nullptr;
};

class Prefab {
public:
    /// Loads (once, cached) "Prefabs/Striker" from the assets folder; nullptr with a logged
    /// error naming the path when missing or malformed.
    static std::shared_ptr<const Prefab> Load(std::string_view assetPath);
    static void ClearCache();
    /// Parses a prefab from text (tests, tools). The file name is used in messages.
    static std::shared_ptr<const Prefab> FromText(std::string_view text, std::string file, std::string* error = nullptr);

    const std::string& path() const { return path_; }
    const Json& root() const { return *expanded_; }
    /// The expanded document root() belongs to (objects built from it keep it alive).
    const std::shared_ptr<const Json>& document() const { return expanded_; }
    const std::string& name() const;

    Prefab(std::string path, std::shared_ptr<const Json> expanded) : path_(std::move(path)), expanded_(std::move(expanded)) {}

private:
    std::string path_;
    std::shared_ptr<const Json> expanded_; // nested prefab instances already merged in
};

/// Copies a prefab into the active scene; the copy is named "<name>(Clone)".
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation, Transform* parent = nullptr);
/// Copies a live object from the data it was built from ("<name>(Clone)").
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

/// Builds every root node of a scene document into the active scene. Errors are logged and
/// returned; a broken node is skipped, the rest is built.
std::vector<std::string> BuildSceneObjects(const std::shared_ptr<const Json>& doc, const std::string& file);

/// Expands nested prefab instances of a node tree (used by the loaders; exposed for tools).
bool ExpandNode(const Json& in, Json& out, const std::string& file, const std::string& where,
                std::vector<std::string>& errors, int depth = 0);

/// Recent loading errors (scene and prefab), newest last; tests read them.
const std::vector<std::string>& RecentLoadErrors();
void ClearLoadErrors();

} // namespace engine
