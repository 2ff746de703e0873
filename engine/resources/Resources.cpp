/*
 * Keeps object templates by path, hands them out and builds them into the running engine's scene.
 * Load answers at once, while LoadAsync queues a request that BeginFrame completes on a later
 * frame through the same Load. Both Instantiate overloads build inside their own construction
 * bracket and attach or place the object before closing it.
 */
#include "engine/resources/Resources.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

GameObject* Template::Build(Scene& scene) const {
    scene.BeginConstruction();
    GameObject* go = build_ ? build_(scene) : nullptr;
    scene.EndConstruction();
    return go;
}

void Resources::Register(const std::string& path, Template::Builder build) {
    // A path registered again replaces the stored entry, while a holder of the earlier shared_ptr
    // keeps the old template alive.
    templates_[path] = std::make_shared<Template>(path, std::move(build));
}

std::vector<std::string> Resources::Paths(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& [p, _] : templates_)
        if (p.rfind(prefix, 0) == 0) out.push_back(p);
    return out;
}

std::shared_ptr<const Template> Resources::Load(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : it->second;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    auto req = std::make_shared<ResourceRequest>();
    req->path_ = path;
    // Asked for in frame 10, the request is ready from frame 11; without an engine it is ready at
    // the next BeginFrame.
    req->readyFrame_ = Engine::Current() ? Engine::Current()->time().frameCount + 1 : 0;
    pending_.push_back(req);
    return req;
}

void Resources::BeginFrame(Engine& engine) {
    uint64_t frame = engine.time().frameCount;
    for (auto& r : pending_)
        if (frame >= r->readyFrame_) {
            // An unregistered path still finishes, with a null asset, so waiting on isDone() ends.
            r->asset_ = Load(r->path_);
            r->done_ = true;
        }
    std::erase_if(pending_, [](auto& r) { return r->done_; });
}

Resources& Resources::Get() { return *Engine::Get().Service<Resources>(); }

GameObject* Resources::Instantiate(const Template& t, Transform* parent) {
    Scene& scene = Engine::Get().scene();
    scene.BeginConstruction();
    GameObject* go = t.Build(scene);
    if (go && parent) go->transform().SetParent(parent, false);
    scene.EndConstruction();
    return go;
}

GameObject* Resources::Instantiate(const Template& t, const glm::vec3& pos, const glm::quat& rot, Transform* parent) {
    Scene& scene = Engine::Get().scene();
    scene.BeginConstruction();
    GameObject* go = t.Build(scene);
    if (go) {
        if (parent) go->transform().SetParent(parent, false);
        go->transform().SetPosition(pos);
        go->transform().SetRotation(rot);
    }
    scene.EndConstruction();
    return go;
}

}  // namespace eng
