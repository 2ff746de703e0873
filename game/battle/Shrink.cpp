/*
 * Each animation's completion callback starts the opposite one, so a key press begins a cycle that
 * runs until the object reference no longer resolves. The reference is looked up again at every
 * step for that reason.
 */
#include "game/battle/Shrink.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/battle/AnimationObjectManager.h"

namespace {

void GrowCycle(eng::Ref<eng::GameObject> obj);

void ShrinkCycle(eng::Ref<eng::GameObject> obj) {
    if (eng::GameObject* go = obj.Get())
        Anim::AnimationObjectManager::Shrinked(go, Shrink::kDuration, [obj] { GrowCycle(obj); });
}

void GrowCycle(eng::Ref<eng::GameObject> obj) {
    if (eng::GameObject* go = obj.Get())
        Anim::AnimationObjectManager::Growth(go, glm::vec3(5.0f), Shrink::kDuration, [obj] { ShrinkCycle(obj); });
}

}  // namespace

void Shrink::Update() {
    auto* input = eng::GetService<eng::Input>();
    if (!input) return;
    if (input->GetKeyDown(eng::Key::A)) ShrinkCycle(gameObject());
    if (input->GetKeyDown(eng::Key::B)) GrowCycle(gameObject());
}
