#pragma once
// The web request service: asynchronous GET of http://, https:// and local files. Requests
// finish only inside Poll(), which the main loop calls once per frame and which never waits
// for a transfer; so their state and callbacks are read on the main thread only. Get and Poll
// belong to the main thread. CurlWebRequests is the real backend, RecordingWebRequests the
// twin for tests.
#include <memory>
#include <string>

#include "engine/platform/WebRequest.h"

namespace eng {

class WebRequests {
public:
    virtual ~WebRequests() = default;

    std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {}) {
        return Start(url, options);
    }
    // Publishes the requests finished since the last call and runs their callbacks; returns
    // how many finished.
    virtual int Poll() = 0;
    // Requests started and not yet finished by Poll.
    virtual int PendingCount() const = 0;

protected:
    virtual std::shared_ptr<WebRequest> Start(const std::string& url, const WebRequestOptions& options) = 0;
};

}  // namespace eng
