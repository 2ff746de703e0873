#pragma once
// Every engine log line written while it lives, from any thread. By default the lines stay off
// the test's output; Stderr::Keep leaves the log's own output as the test found it.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace test_support {

class CapturedLog {
public:
    enum class Stderr { Off, Keep };
    using Line = std::pair<eng::Log::Level, std::string>;

    explicit CapturedLog(Stderr stderrOutput = Stderr::Off);
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    std::vector<Line> Lines();
    // The texts of one level, in order.
    std::vector<std::string> Of(eng::Log::Level level);
    int Count(eng::Log::Level level);
    // Lines (of any level, or of one) whose text contains `part`.
    int Count(const std::string& part);
    int Count(eng::Log::Level level, const std::string& part);
    bool Has(const std::string& part) { return Count(part) > 0; }

private:
    std::mutex mutex_;
    std::vector<Line> lines_;
    bool quiet_;
};

}  // namespace test_support
