#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Subsystem.h"

namespace eng {

class Scene;

// A stored object template (a prefab): a function that builds the object,
// registered under a resource path such as "Prefabs/Props/Crate".
class Template {
public:
    using Builder = std::function<GameObject*(Scene&)>;
    Template(std::string path, Builder build) : path_(std::move(path)), build_(std::move(build)) {}
    const std::string& path() const { return path_; }
    // Builds the object as a root; Awake/OnEnable run once it is complete.
    GameObject* Build(Scene& scene) const;

private:
    std::string path_;
    Builder build_;
};

// An asynchronous load: done from the frame after it was asked for.
class ResourceRequest {
public:
    bool isDone() const { return done_; }
    std::shared_ptr<const Template> asset() const { return asset_; }
    const std::string& path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
    std::shared_ptr<const Template> asset_;
    bool done_ = false;
    uint64_t readyFrame_ = 0;
};

// The registry of templates by path, and instantiation into the scene.
class Resources : public Subsystem {
public:
    void Register(const std::string& path, Template::Builder build);
    bool Has(const std::string& path) const { return templates_.count(path) > 0; }
    std::vector<std::string> Paths(const std::string& prefix = "") const;

    // A path with nothing behind it loads as none.
    std::shared_ptr<const Template> Load(const std::string& path) const;
    std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);

    void BeginFrame(Engine& engine) override;

    // Static access through the running engine.
    static Resources& Get();

    template <class T>
    static T* InstantiateAs(const Template& t, const glm::vec3& pos, const glm::quat& rot, Transform* parent = nullptr) {
        GameObject* go = Instantiate(t, pos, rot, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& t, const glm::vec3& pos, const glm::quat& rot,
                                   Transform* parent = nullptr);

private:
    std::map<std::string, std::shared_ptr<const Template>> templates_;
    std::vector<std::shared_ptr<ResourceRequest>> pending_;
};

}  // namespace eng
