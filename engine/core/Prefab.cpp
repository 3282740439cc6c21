/*
 * Turns prefab and scene JSON into live objects in two stages. Expansion merges nested prefabs,
 * instance patches and overrides into one node tree; building then walks that tree, creates
 * objects and components, and resolves references by path once all of them exist. World is told
 * that the build has ended only after that. Problems are gathered as text, and a bad part is
 * usually dropped while the rest goes on. The prefab cache, its generation counter, the error list
 * and the last expanded scene are static state shared by these calls.
 */
#include "engine/core/Prefab.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace engine {

namespace {

std::vector<std::string>& Errors() {
    static std::vector<std::string> e;
    return e;
}

void Report(const std::string& msg) {
    spdlog::error("{}", msg);
    auto& e = Errors();
    e.push_back(msg);
    // Keeps the latest 200 messages; the oldest is dropped when one more arrives.
    if (e.size() > 200) e.erase(e.begin());
}

// std::less<> allows a lookup by string_view without building a string.
std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> c;
    return c;
}
// Counts prefab cache clears: a scene expanded before one may hold prefabs since reloaded.
uint64_t g_prefabGeneration = 0;

// Marks the root of an expanded prefab instance: references inside resolve from it.
constexpr const char* kScopeKey = "__scope";
// A prefab enters the cache only after its expansion, so one that contains itself misses the cache
// at each level and recurses until this limit stops it. Child levels add to the depth as well as
// prefab loads.
constexpr int kMaxNesting = 16;

// Merges a patch into the component list. An array appends; an object is keyed by type, so
// {"AudioSource": {"volume": 0.5}} changes the volume of the first AudioSource and keeps its other
// properties.
void MergeComponents(Json& target, const Json& patch, const std::string& where, std::vector<std::string>& errors) {
    if (!target.contains("components") || !target["components"].is_array()) target["components"] = Json::array();
    Json& list = target["components"];
    if (patch.is_array()) { // extra components
        // Appending never edits an existing entry, so this form can add a second component of the
        // same type.
        for (auto& c : patch) list.push_back(c);
        return;
    }
    if (!patch.is_object()) {
        errors.push_back(where + ".components: expected an object of component types or an array");
        return;
    }
    for (auto& [type, props] : patch.items()) {
        Json* found = nullptr;
        for (auto& c : list)
            if (ReadString(Member(c, "type")) == type) {
                found = &c;
                break;
            }
        // A type the target lacks is added, so a patch can bring in new components.
        if (!found) {
            Json c = Json::object();
            c["type"] = type;
            list.push_back(c);
            // Taken after push_back, which may move the array's elements and leave older pointers
            // dangling.
            found = &list.back();
        }
        if (!props.is_object()) {
            errors.push_back(where + ".components." + type + ": expected an object of properties");
            continue;
        }
        // Each property is replaced whole; nested objects and arrays are not merged.
        for (auto& [k, v] : props.items()) (*found)[k] = v;
    }
}

// Lays the patch's keys over the target. Components merge by type, transform merges key by key,
// children are appended, and other keys replace what was there. "prefab" and "overrides" are
// instructions to ExpandNode and stay out of the result.
void ApplyPatch(Json& target, const Json& patch, const std::string& where, std::vector<std::string>& errors) {
    for (auto& [k, v] : patch.items()) {
        if (k == "components") {
            MergeComponents(target, v, where, errors);
        } else if (k == "transform" && v.is_object() && target.contains("transform") && target["transform"].is_object()) {
            // A patch that gives only "position" keeps the target's rotation and scale.
            for (auto& [tk, tv] : v.items()) target["transform"][tk] = tv;
        } else if (k == "children" && v.is_array()) {
            if (!target.contains("children")) target["children"] = Json::array();
            // Existing children are not matched by name here; changing one of them takes an entry
            // in "overrides".
            for (auto& c : v) target["children"].push_back(c);
        } else if (k != "prefab" && k != "overrides") {
            target[k] = v;
        }
    }
}

// Follows child names from node: "Panel/Title" takes the first child named "Panel", then the first
// "Title" inside it. Returns nullptr as soon as a part has no match. The pointer leads into the
// tree, so it is valid only until the arrays on its path change.
Json* FindByPath(Json& node, std::string_view path) {
    Json* at = &node;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array())
            for (auto& c : (*at)["children"])
                if (ReadString(Member(c, "name")) == part) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

std::shared_ptr<const Prefab> LoadUncached(std::string_view assetPath, std::vector<std::string>& errors, int depth);

} // namespace

const std::vector<std::string>& RecentLoadErrors() { return Errors(); }
void ClearLoadErrors() { Errors().clear(); }

// Writes the expanded form of in to out. False means the node is unusable and the caller drops it
// with its subtree. An instance starts from a copy of its prefab's root and is patched; a plain
// node is copied, with its children expanded one by one.
bool ExpandNode(const Json& in, Json& out, const std::string& file, const std::string& where,
                std::vector<std::string>& errors, int depth) {
    if (!in.is_object()) {
        errors.push_back(file + ": " + where + ": expected an object node");
        return false;
    }
    if (depth > kMaxNesting) {
        errors.push_back(file + ": " + where + ": prefabs nested too deeply (a prefab containing itself?)");
        return false;
    }
    if (in.contains("prefab")) {
        if (!in["prefab"].is_string()) {
            errors.push_back(file + ": " + where + ".prefab: expected an asset path");
            return false;
        }
        std::string path = in["prefab"].get<std::string>();
        auto cached = Cache().find(path);
        // Calls LoadUncached instead of Prefab::Load so that the depth carries on and nested
        // errors land in the caller's list. A cached prefab is already expanded and needs no
        // further recursion.
        std::shared_ptr<const Prefab> p = cached != Cache().end() ? cached->second : LoadUncached(path, errors, depth + 1);
        if (!p) {
            errors.push_back(file + ": " + where + ".prefab: cannot load '" + path + "'");
            return false;
        }
        // A copy, because the cached prefab is shared by its other instances and must not change.
        out = p->root();
        // The instance's own keys go in first and the overrides after them, so an override wins
        // where both set the same value. An empty path or "." means the instance's root.
        ApplyPatch(out, in, file + ": " + where, errors);
        if (in.contains("overrides")) {
            const Json& ov = in["overrides"];
            if (!ov.is_object()) {
                errors.push_back(file + ": " + where + ".overrides: expected an object of paths");
            } else {
                for (auto& [path2, patch] : ov.items()) {
                    Json* target = path2.empty() || path2 == "." ? &out : FindByPath(out, path2);
                    if (!target) {
                        errors.push_back(file + ": " + where + ".overrides." + path2 + ": no such child in '" + path + "'");
                        continue;
                    }
                    if (!patch.is_object()) {
                        errors.push_back(file + ": " + where + ".overrides." + path2 + ": expected an object");
                        continue;
                    }
                    ApplyPatch(*target, patch, file + ": " + where + ".overrides." + path2, errors);
                }
            }
        }
        out[kScopeKey] = true;
        // Children added by the instance may themselves be prefab instances.
        if (out.contains("children") && out["children"].is_array()) {
            Json kids = Json::array();
            int i = 0;
            for (auto& c : out["children"]) {
                Json e;
                // Children from the prefab's own file were expanded when it was loaded and no
                // longer have a "prefab" key, so they are kept as they are.
                if (c.is_object() && c.contains("prefab")) {
                    if (ExpandNode(c, e, file, where + ".children[" + std::to_string(i) + "]", errors, depth + 1))
                        kids.push_back(std::move(e));
                } else {
                    kids.push_back(c);
                }
                // Counts dropped children too, so error messages give the position in the merged
                // list.
                ++i;
            }
            out["children"] = std::move(kids);
        }
        return true;
    }
    out = Json::object();
    // Children are left out here because each is expanded separately below.
    for (auto& [k, v] : in.items())
        if (k != "children") out[k] = v;
    if (in.contains("children")) {
        const Json& ch = in["children"];
        if (!ch.is_array()) {
            errors.push_back(file + ": " + where + ".children: expected an array");
        } else {
            out["children"] = Json::array();
            for (size_t i = 0; i < ch.size(); ++i) {
                Json e;
                // A child that fails is left out, and its siblings and parent are kept.
                if (ExpandNode(ch[i], e, file, where + ".children[" + std::to_string(i) + "]", errors, depth + 1))
                    out["children"].push_back(std::move(e));
            }
        }
    }
    return true;
}

namespace {

// Parses and expands one prefab text. A failure at the root loses the whole prefab, while a
// failure in a child only adds to errors.
std::shared_ptr<const Prefab> ParsePrefab(std::string_view text, const std::string& file, std::vector<std::string>& errors,
                                          int depth) {
    std::string why;
    auto parsed = ParseJson(text, &why, {.name = file});
    if (!parsed) {
        errors.push_back(file + ": not valid JSON: " + why);
        return nullptr;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        errors.push_back(file + ": expected an object node at the top");
        return nullptr;
    }
    auto expanded = std::make_shared<Json>();
    if (!ExpandNode(doc, *expanded, file, "root", errors, depth)) return nullptr;
    (*expanded)[kScopeKey] = true;
    return std::make_shared<Prefab>(file, std::move(expanded));
}

// Loads, expands and caches a prefab. Failures are not cached, so a missing file is looked for
// again on the next request.
std::shared_ptr<const Prefab> LoadUncached(std::string_view assetPath, std::vector<std::string>& errors, int depth) {
    auto text = Assets::LoadText(assetPath);
    if (!text) {
        errors.push_back(std::string(assetPath) + ": prefab not found");
        return nullptr;
    }
    auto p = ParsePrefab(*text, std::string(assetPath), errors, depth);
    if (p) Cache()[std::string(assetPath)] = p;
    return p;
}

// Builds objects from an expanded node tree.
class Builder {
public:
    // ctx is held by reference and must outlive the builder. The nodes given to Build must belong
    // to doc, because the created objects keep pointers into it.
    Builder(LoadContext& ctx, std::shared_ptr<const Json> doc) : ctx_(ctx), doc_(std::move(doc)) {}

    // Creates the object for one node, then its components, then its children by recursion. Errors
    // go to ctx, and a bad field or component is skipped without losing the object. References are
    // only collected at this stage, since their targets may come later in the document.
    GameObject* Build(const Json& node, Transform* parent, GameObject* scope, const DataPath& where) {
        const Json* name = Member(node, "name");
        auto owned = std::make_unique<GameObject>(ReadString(name, "GameObject"));
        GameObject* g = owned.get();
        World::Register(std::move(owned));
        World::MoveToScene(g, SceneManager::GetActiveScene());
        built_.push_back(g);
        if (name && !name->is_string()) ctx_.Error(where.str() + ".name", "expected a string");
        // A marked node becomes the scope for itself and everything below it, so paths inside a
        // nested instance start from that instance's root and not from the outer one.
        if (const Json* s = Member(node, kScopeKey); s && s->is_boolean() && s->get<bool>()) scope = g;
        // Stores a pointer to the node together with shared ownership of its document, which keeps
        // the pointer valid when Instantiate copies this object later.
        g->source = std::make_shared<PrefabNode>(PrefabNode{ctx_.file, doc_, &node});

        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string()) g->SetTag(it->get<std::string>());
            else ctx_.Error(where.str() + ".tag", "expected a string");
        }
        if (auto it = node.find("layer"); it != node.end()) {
            if (it->is_string()) g->SetLayer(it->get<std::string>());
            else ctx_.Error(where.str() + ".layer", "expected a string");
        }
        if (parent) g->transform().SetParent(parent, false);
        if (auto it = node.find("transform"); it != node.end()) ReadTransform(*it, *g, scope, DataPath(where, "transform"));
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) g->SetActive(it->get<bool>());
            else ctx_.Error(where.str() + ".active", "expected true or false");
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                ctx_.Error(where.str() + ".components", "expected an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const Json& c = (*it)[i];
                    const DataPath cw(where, "components", static_cast<long>(i));
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        ctx_.Error(cw.str() + ".type", "expected a component type name");
                        continue;
                    }
                    const std::string& type = c["type"].get_ref<const std::string&>();
                    auto comp = ComponentRegistry::Create(type);
                    if (!comp) {
                        ctx_.Error(cw.str() + ".type", "unknown component type '" + type + "'");
                        continue;
                    }
                    // Attached before Read so that the component already has its owner, which
                    // name() and transform() dereference. The open build holds Awake back, so the
                    // properties are read first.
                    Component* raw = g->Attach(std::move(comp));
                    if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) raw->SetEnabled(en->get<bool>());
                    // This path adds the type name, for messages about single properties.
                    const DataPath typed(where, "components", static_cast<long>(i), type);
                    PropertyReader reader(c, ctx_, *g, scope, typed);
                    raw->Read(reader);
                }
            }
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i)
                Build((*it)[i], &g->transform(), scope, DataPath(where, "children", static_cast<long>(i)));
        return g;
    }

    // Sets only the keys that are present; the others keep the new transform's defaults. The
    // values are local to the parent.
    void ReadTransform(const Json& t, GameObject& g, GameObject* scope, const DataPath& where) {
        if (!t.is_object()) {
            ctx_.Error(where.str(), "expected an object");
            return;
        }
        PropertyReader r(t, ctx_, g, scope, where);
        if (r.Has("position")) g.transform().SetLocalPosition(r.Vec3("position"));
        if (r.Has("rotation")) g.transform().SetLocalRotation(r.Float("rotation"));
        if (r.Has("scale")) g.transform().SetLocalScale(r.Vec3("scale", {1, 1, 1}));
    }

    const std::vector<GameObject*>& built() const { return built_; }

private:
    LoadContext& ctx_;
    std::shared_ptr<const Json> doc_;
    std::vector<GameObject*> built_;
};

// Finds the object a reference means. "." is the scope's root, or self without a scope; "self" is
// the object holding the reference; "/Canvas/Panel" starts at the scene's roots. Other paths start
// at the scope's root.
GameObject* ResolvePath(const std::string& path, GameObject* scope, GameObject* self) {
    if (path == ".") return scope ? scope : self;
    if (path == "self") return self;
    if (!path.empty() && path.front() == '/') {
        // From the scene's roots (active or not: data may point at hidden panels).
        std::string_view rest(path);
        rest.remove_prefix(1);
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (auto& o : World::objects()) {
            if (o->destroyed() || o->transform().parent() || o->name() != first) continue;
            if (slash == std::string_view::npos) return o.get();
            // If this root lacks the rest of the path, the loop goes on to other roots of the same
            // name.
            if (Transform* t = o->transform().Find(rest.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    if (scope) {
        Transform* t = scope->transform().Find(path);
        // A miss inside a scope does not fall back to the scene, so an instance cannot pick up an
        // outside object that happens to share the name.
        return t ? &t->gameObject() : nullptr;
    }
    // Without a scope, "Canvas/Panel" is looked up as "/Canvas/Panel".
    return ResolvePath("/" + path, nullptr, self);
}

// Must run after the last Build call, when targets that come later in the document exist too.
void ResolveReferences(LoadContext& ctx) {
    for (auto& r : ctx.references) {
        GameObject* target = ResolvePath(r.path, r.scope, r.self);
        if (!target) {
            // Optional silences only a missing object; a target that assign refuses is still
            // reported.
            if (!r.optional) ctx.Error(r.where, "no object at path '" + r.path + "'");
            continue;
        }
        if (!r.assign(target)) ctx.Error(r.where, "object '" + r.path + "' lacks the wanted component");
    }
    ctx.references.clear();
}

// Builds one node and its subtree as new objects below parent, and reports the errors itself.
GameObject* BuildCopy(const std::shared_ptr<const Json>& doc, const Json& node, const std::string& file, Transform* parent) {
    LoadContext ctx{file, {}, {}};
    // Opens the build that holds hooks back. Each path from here on must reach EndBuild.
    World::BeginBuild();
    // The copy is its own scope for references. A prefab's root already is one, and its
    // document never changes, so it is built from as it stands rather than copied.
    std::shared_ptr<const Json> scoped = doc;
    const Json* root = &node;
    // A plain scene object lacks the mark, so its subtree is copied into a new document of its
    // own.
    if (!doc || !node.value(kScopeKey, false)) {
        auto copy = std::make_shared<Json>(node);
        (*copy)[kScopeKey] = true;
        // Must come before the move below, which empties copy.
        root = copy.get();
        scoped = std::move(copy);
    }
    Builder sb(ctx, scoped);
    GameObject* g = sb.Build(*root, parent, nullptr, DataPath("root"));
    // References are assigned before EndBuild, so hooks that waited for the end of the build find
    // them set.
    ResolveReferences(ctx);
    for (auto& e : ctx.errors) Report(e);
    World::EndBuild(sb.built());
    return g;
}

} // namespace

void LoadContext::Error(const std::string& where, const std::string& message) {
    errors.push_back(file + ": " + where + ": " + message);
}

// Returns the cached prefab or loads it. Errors in nested prefabs are reported here too, and
// nullptr comes back only when the root itself could not be used.
std::shared_ptr<const Prefab> Prefab::Load(std::string_view assetPath) {
    if (auto it = Cache().find(assetPath); it != Cache().end()) return it->second;
    std::vector<std::string> errors;
    auto p = LoadUncached(assetPath, errors, 0);
    for (auto& e : errors) Report(e);
    return p;
}

void Prefab::ClearCache() {
    Cache().clear();
    // Makes BuildSceneObjects expand its scene again, as the kept expansion holds copies of prefab
    // data. Prefabs that callers still hold stay valid through their shared_ptr.
    ++g_prefabGeneration;
}

// Expands a prefab from text without putting it in the cache.
std::shared_ptr<const Prefab> Prefab::FromText(std::string_view text, std::string file, std::string* error) {
    std::vector<std::string> errors;
    auto p = ParsePrefab(text, file, errors, 0);
    for (auto& e : errors) Report(e);
    // Only the first error is handed back. It can be set even when a prefab is returned, because a
    // dropped child also counts, so success must be judged by the result.
    if (error && !errors.empty()) *error = errors.front();
    return p;
}

// The reference points into the document or to the static fallback, so it must not outlive the
// prefab.
const std::string& Prefab::name() const {
    static const std::string fallback = "GameObject";
    auto it = expanded_->find("name");
    return it != expanded_->end() && it->is_string() ? it->get_ref<const std::string&>() : fallback;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    GameObject* g = BuildCopy(prefab.document(), prefab.root(), prefab.path(), parent);
    g->SetName(prefab.name() + "(Clone)");
    return g;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, float rotation, Transform* parent) {
    GameObject* g = Instantiate(prefab, parent);
    // Applied to the finished copy, replacing the position from the prefab's data.
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
    return g;
}

// Copies from the data the original was built from, not from its present state: component values
// changed since then are not carried over. The present name is used, so "Box" gives "Box(Clone)".
// An object made with GameObject::Create has no source unless one was assigned, and yields
// nullptr.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->source || !original->source->node) {
        Report("Instantiate: the original was not built from scene or prefab data");
        return nullptr;
    }
    GameObject* g = BuildCopy(original->source->root, *original->source->node, original->source->file, parent);
    g->SetName(original->name() + "(Clone)");
    // Without a parent the copy takes the original's current position and rotation; with one it
    // keeps the transform from the data.
    if (!parent) {
        g->transform().SetPosition(original->transform().position());
        g->transform().SetRotation(original->transform().rotation());
    }
    return g;
}

// Builds a scene's objects as one build and returns the errors of expansion and building together.
// raw must not be null.
std::vector<std::string> BuildSceneObjects(const std::shared_ptr<const Json>& raw, const std::string& file) {
    LoadContext ctx{file, {}, {}};
    // A restarted level builds the same scene document again: its expansion (every nested
    // prefab merged in) is kept for as long as the document and the prefabs it read are.
    struct Expanded {
        // Weak, so the kept expansion does not hold the source document in memory.
        std::weak_ptr<const Json> raw;
        std::string file;
        uint64_t generation = 0;
        std::shared_ptr<const Json> doc;
        std::vector<std::string> errors;
    };
    static Expanded last;
    // An expired document locks to null and cannot match, even if a new one sits at the same
    // address.
    if (last.doc && last.raw.lock() == raw && last.file == file && last.generation == g_prefabGeneration) {
        // Puts back the expansion errors, so a restart from the kept tree reports them again.
        ctx.errors = last.errors;
    } else {
        auto fresh = std::make_shared<Json>(Json::object());
        if (!raw->is_object() || !raw->contains("objects") || !(*raw)["objects"].is_array()) {
            ctx.errors.push_back(file + ": objects: expected an array of object nodes");
        } else {
            (*fresh)["objects"] = Json::array();
            const Json& in = (*raw)["objects"];
            for (size_t i = 0; i < in.size(); ++i) {
                Json e;
                if (ExpandNode(in[i], e, file, "objects[" + std::to_string(i) + "]", ctx.errors)) (*fresh)["objects"].push_back(std::move(e));
            }
        }
        // Saved before building, so the stored list holds expansion errors only; the build below
        // adds its own on each run.
        last = {raw, file, g_prefabGeneration, fresh, ctx.errors};
    }
    // Shares ownership locally, so replacing last cannot free the tree while it is being built.
    std::shared_ptr<const Json> doc = last.doc;
    const Json* objects = doc->contains("objects") ? &(*doc)["objects"] : nullptr;
    World::BeginBuild();
    Builder b(ctx, doc);
    // Top-level objects start with no scope, so paths in plain nodes are looked up from the
    // scene's roots.
    if (objects)
        for (size_t i = 0; i < objects->size(); ++i) b.Build((*objects)[i], nullptr, nullptr, DataPath("objects", static_cast<long>(i)));
    ResolveReferences(ctx);
    for (auto& e : ctx.errors) Report(e);
    World::EndBuild(b.built());
    return ctx.errors;
}

} // namespace engine
