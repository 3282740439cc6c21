// A loaded scene: a name, its build index and the objects created while it was active.
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    /// Build index from the scene table, -1 for scenes made in code and the keep-alive scene.
    int buildIndex() const { return buildIndex_; }
    /// Root objects of this scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    std::string name_;
    int buildIndex_;
};

} // namespace engine
