#pragma once
// Shared helpers of the game code.
#include <memory>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/resources/Resources.h"

class GUtil {
public:
    // The request of the most recent LoadTemplate call (none before the first). Only a guard for
    // "is something loading"; a caller reads its own template from its own request.
    static inline std::shared_ptr<eng::ResourceRequest> rr;

    // Loads the template at `templatePath` asynchronously; ends once the load has completed. The
    // request is handed to `request` (when given) before the first wait, so every caller keeps its
    // own result even when later loads overlap:
    //     std::shared_ptr<eng::ResourceRequest> req;
    //     co_await GUtil::LoadTemplate("Prefabs/Gyro/GD001", &req);
    //     if (auto t = GUtil::TemplateOf(req)) eng::Resources::Instantiate(*t);
    static eng::Sequence LoadTemplate(std::string templatePath,
                                      std::shared_ptr<eng::ResourceRequest>* request = nullptr);

    // The loaded template of a request; none while loading or when nothing lies at the path.
    static std::shared_ptr<const eng::Template> TemplateOf(const std::shared_ptr<eng::ResourceRequest>& request) {
        return request && request->isDone() ? request->asset() : nullptr;
    }
};
