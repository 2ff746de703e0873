/*
 * Maps pairs of class and method name to handlers and runs them synchronously in the caller's
 * thread.
 */
#include "engine/platform/social/NativeBridge.h"

#include "engine/platform/Log.h"

namespace eng {

void NativeBridge::Register(const std::string& className, const std::string& method, Method handler) {
    methods_[{className, method}] = std::move(handler);
}

bool NativeBridge::HasClass(const std::string& className) const {
    // Keys sort by class, then method, and an empty method name sorts first, so this finds the
    // class's first entry if there is one.
    auto it = methods_.lower_bound({className, std::string()});
    return it != methods_.end() && it->first.first == className;
}

bool NativeBridge::CallStatic(const std::string& className, const std::string& method, const std::vector<std::string>& args) {
    auto it = methods_.find({className, method});
    if (it == methods_.end() || !it->second) {
        Log::WarningF("native bridge: no method {}.{}", className, method);
        return false;
    }
    it->second(args);
    return true;
}

}  // namespace eng
