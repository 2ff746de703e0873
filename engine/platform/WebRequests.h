#pragma once
// Asynchronous GET of http:// and https:// (libcurl) and of local files (file:// or a plain
// absolute path, read directly). Transfers run on one worker thread; the main loop calls
// Poll() once per frame, which never waits for a transfer and is the only place where requests
// finish and their callbacks run. Get and Poll belong to the main thread.
#include <memory>
#include <string>

#include "engine/platform/WebRequest.h"

namespace eng {

class WebRequests {
public:
    WebRequests();
    // Stops the worker; a request still in flight then reads as done with the error "cancelled"
    // (its callbacks are not run).
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});

    // Publishes the requests finished since the last call and runs their callbacks. Returns
    // how many finished.
    int Poll();

    // Requests started and not yet published by Poll.
    int PendingCount() const { return pending_; }

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
    int pending_ = 0;
};

}  // namespace eng
