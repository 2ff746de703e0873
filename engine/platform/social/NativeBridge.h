#pragma once
// A bridge to static methods of native platform classes, by class and method name (what a
// mobile port reaches through JNI or Objective-C). On the desktop the methods are handlers
// registered by whoever provides the native side; calling one that is missing is a warning.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class NativeBridge {
public:
    using Method = std::function<void(const std::vector<std::string>& args)>;

    void Register(const std::string& className, const std::string& method, Method handler);
    bool HasClass(const std::string& className) const;
    // False, with a warning line, when no such class and method are registered.
    bool CallStatic(const std::string& className, const std::string& method, const std::vector<std::string>& args = {});

private:
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

}  // namespace eng
