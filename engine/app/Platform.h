#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Platform odds and ends the game asks for: opening a web page and the
// device language.

// An address the game may hand to the system: http:// or https:// with a
// host, and no spaces or control characters.
bool IsWebUrl(std::string_view url);

// Opens checked web addresses. The window app registers the system one; tests
// and headless runs register the recording one.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// The system browser through SDL_OpenURL (no shell involved).
class SystemUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Rejects anything but a web address (warning line, false), then hands it to
// the engine's UrlOpener; without one it only logs and returns false.
bool OpenURL(const std::string& url);

// The window's display mode, for a settings screen. The window app registers
// it; without a window there is none.
class WindowMode {
public:
    virtual ~WindowMode() = default;
    virtual bool fullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
    // Told whenever the mode has changed, also by other ways (the F11 key).
    std::function<void(bool fullscreen)> onChanged;
};

// The user's preferred language as a short tag: "en", "id", "vi", and with
// the region for Portuguese and Chinese ("pt-BR", "zh-CN"). "en" when the
// system says nothing.
std::string DeviceLanguage();
// The tag for one locale (language and country as the system reports them).
std::string LanguageTag(std::string_view language, std::string_view country);

}  // namespace eng
