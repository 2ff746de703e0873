#pragma once
// Web requests for tests: nothing leaves the process. Every Get is recorded; the test answers
// a request (or lets a responder answer at once) and it finishes at the next Poll, exactly as
// a real transfer would.
#include <functional>
#include <optional>
#include <vector>

#include "engine/platform/WebRequests.h"

namespace eng {

class RecordingWebRequests final : public WebRequests {
public:
    struct Response {
        std::string text;
        std::string error;  // empty: success
        long httpStatus = 200;
    };
    struct Sent {
        std::string url;
        WebRequestOptions options;
        std::shared_ptr<WebRequest> request;
    };
    // Consulted by every Get; a response finishes that request at the next Poll, none leaves
    // it waiting for Respond.
    using Responder = std::function<std::optional<Response>(const std::string& url)>;

    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    void Respond(const std::shared_ptr<WebRequest>& request, Response response);

    const std::vector<Sent>& sent() const { return sent_; }
    int Poll() override;
    int PendingCount() const override { return pending_; }

protected:
    std::shared_ptr<WebRequest> Start(const std::string& url, const WebRequestOptions& options) override;

private:
    Responder responder_;
    std::vector<Sent> sent_;
    std::vector<std::pair<std::shared_ptr<WebRequest>, Response>> answered_;
    int pending_ = 0;
};

}  // namespace eng
