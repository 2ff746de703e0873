/*
 * Hands the label set-up to a sequence that holds a Ref and resolves it only when run, skipping an
 * object that is gone.
 */
#include "game/data/UIAutoText.h"

#include "engine/ui/UiText.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/UiUtil.h"

namespace {
eng::Sequence SetupOwnLabel(eng::Ref<eng::GameObject> target) {
    if (eng::GameObject* go = target.Get()) {
        if (auto* label = go->GetComponent<eng::UiText>()) UiUtil::SetupLabel(label);
    }
    co_await eng::NextFixedStep{};
}
}  // namespace

void UIAutoText::Start() {
    GameManagerCalls::StartSequence(SetupOwnLabel(gameObject()));
}
