#pragma once
// The cross-promotion list: the maker's other games, as the server sends them (a bare JSON
// array, wrapped as {"apps": ...} for reading and for the cache).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct B_App {
    int32_t platform = 0;  // 1 Android, 2 iOS
    std::string package;
    std::string title;
    std::string description;
    std::string url;
    std::string videoURL;

    int32_t AppPlatform() const { return platform; }
    const std::string& AppPackage() const { return package; }
    const std::string& AppTitle() const { return title; }
    const std::string& AppDescription() const { return description; }
    const std::string& AppURL() const { return url; }
};

struct B_Apps {
    std::vector<B_App> apps;
    const std::vector<B_App>& Apps() const { return apps; }

    // Reads {"apps": [ {"Platform": 1, "Package": "...", "Title": "...", "Description": "...",
    // "URL": "...", "VideoURL": "..."}, ... ]}. Absent keys keep their defaults and unknown keys
    // are ignored; anything else of another shape is refused: false, `out` untouched, and the
    // reason in `error`. Never throws.
    static bool FromJson(std::string_view text, B_Apps& out, std::string& error);
};
