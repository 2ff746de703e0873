#pragma once
// Web requests over the browser's fetch(), for http:// and https:// (the browser's rules apply:
// CORS for other origins, no plain http from an https page). Local files (file:// or an absolute
// path) are read from the page's file system, where the preloaded game data lives. Transfers
// finish in the browser's event loop between frames; Poll publishes them on the main thread.
#include <map>
#include <memory>
#include <vector>

#include "engine/platform/WebRequests.h"

namespace eng {

class FetchWebRequests final : public WebRequests {
public:
    FetchWebRequests();
    // Aborts the transfers in flight; their requests read as done with the error "cancelled"
    // (their callbacks are not run).
    ~FetchWebRequests() override;
    FetchWebRequests(const FetchWebRequests&) = delete;
    FetchWebRequests& operator=(const FetchWebRequests&) = delete;

    int Poll() override;
    int PendingCount() const override { return static_cast<int>(inFlight_.size() + finished_.size()); }

    // Called by the page's fetch glue.
    void Finished(int id, long status, std::string body, std::string error);

protected:
    std::shared_ptr<WebRequest> Start(const std::string& url, const WebRequestOptions& options) override;

private:
    struct Result {
        std::shared_ptr<WebRequest> request;
        std::string text;
        std::string error;
        long httpStatus = 0;
    };
    int instance_ = 0;
    int nextId_ = 1;
    std::map<int, std::shared_ptr<WebRequest>> inFlight_;
    std::vector<Result> finished_;
};

}  // namespace eng
