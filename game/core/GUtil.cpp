#include "game/core/GUtil.h"

#include "engine/core/Engine.h"
#include "game/core/Tarvo.h"

eng::Sequence GUtil::LoadTemplate(std::string templatePath, std::shared_ptr<eng::ResourceRequest>* request) {
    auto* resources = eng::GetService<eng::Resources>();
    if (!resources) {
        Tarvo::LogError("no resource registry: cannot load " + templatePath);
        rr = nullptr;
        if (request) *request = nullptr;
        co_return;
    }
    auto mine = resources->LoadAsync(templatePath);
    rr = mine;
    if (request) *request = mine;  // before the wait: the caller's frame is certain to exist now
    // Checked once per frame (a WaitUntil capturing `mine` is destroyed twice under g++ 12).
    while (!mine->isDone()) co_await eng::NextFrame{};
}
