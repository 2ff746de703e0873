#pragma once
// Compiled once for the engine and once for the game library (see engine/CMakeLists.txt and
// game/CMakeLists.txt): the outside headers most of their files read. Only headers from outside
// this tree, so editing the engine or the game never rebuilds it. Every file still includes what
// it uses; -DGYRO_PCH=OFF builds without this header and shows a missing include.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
