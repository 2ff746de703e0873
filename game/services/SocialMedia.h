#pragma once
// Hands a picture to the maker's native sharing class, through the engine's native bridge.
#include <string>

namespace eng {
class NativeBridge;
}

class SocialMedia {
public:
    // Binds the native class and calls its "Init".
    SocialMedia();

    // Calls "ShareMe" with the base64 text of a JPEG and an empty text.
    void ShareMe(const std::string& base64Img);
    // Shares the built-in picture (the data folder's share picture).
    void Clicked();

    // The built-in picture as base64; empty when the asset cannot be read.
    static std::string BuiltInPicture();

private:
    eng::NativeBridge* bridge_ = nullptr;
};
