/*
 * Builds a map from sprite name to sprite out of two icon lists when the component starts, then
 * answers lookups from that map alone, so a sprite added to a list later is not found.
 */
#include "game/core/ResourceManager.h"

#include "game/core/Tarvo.h"

void ResourceManager::Start() {
    // Indexed first, so a name present in both lists resolves to the sprite from tp1.
    Index(tp1, "tp1");
    Index(tp2, "tp2");
}

void ResourceManager::Index(const std::vector<eng::SpritePtr>& list, const char* listName) {
    for (const auto& sprite : list) {
        if (!sprite) {
            Tarvo::LogWarning(fmt::format("ResourceManager: empty entry in {}", listName));
            continue;
        }
        // A name given twice keeps the first sprite: the icon lists are meant to be unique.
        if (!loadedSprites.emplace(sprite->name, sprite).second)
            Tarvo::LogWarning(fmt::format("ResourceManager: duplicate sprite name '{}' in {}; keeping the first",
                                          sprite->name, listName));
    }
}

eng::SpritePtr ResourceManager::GetSprite(const std::string& spriteName) const {
    auto it = loadedSprites.find(spriteName);
    return it == loadedSprites.end() ? nullptr : it->second;
}
