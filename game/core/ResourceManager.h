#pragma once
// Serves the game's icons by name: gyro variant ids ("GD001") and item icons ("IM001").
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "game/core/SingletonComponent.h"

class ResourceManager : public SingletonComponent<ResourceManager> {
public:
    // The two icon lists (settings, filled by the content code before the component starts).
    std::vector<eng::SpritePtr> tp1;
    std::vector<eng::SpritePtr> tp2;
    // Every sprite of both lists under its own name; filled when the component starts.
    std::unordered_map<std::string, eng::SpritePtr> loadedSprites;

    void Start() override;

    // The sprite stored under that name; none when there is none (or before Start).
    eng::SpritePtr GetSprite(const std::string& spriteName) const;

private:
    void Index(const std::vector<eng::SpritePtr>& list, const char* listName);
};
