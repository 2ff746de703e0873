/*
 * Keeps each started request and holds its answer back until Poll, where it is completed and
 * leaves the pending count.
 */
#include "engine/platform/RecordingWebRequests.h"

namespace eng {

std::shared_ptr<WebRequest> RecordingWebRequests::Start(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(url);
    sent_.push_back({url, options, request});
    ++pending_;
    if (responder_) {
        if (auto response = responder_(url)) answered_.emplace_back(request, std::move(*response));
    }
    return request;
}

void RecordingWebRequests::Respond(const std::shared_ptr<WebRequest>& request, Response response) {
    if (!request || request->isDone()) return;
    for (const auto& [r, _] : answered_)
        if (r == request) return;  // the first answer counts
    answered_.emplace_back(request, std::move(response));
}

int RecordingWebRequests::Poll() {
    // Moved out first, so an answer added while the requests complete goes into a fresh list for
    // the next Poll and does not disturb this loop.
    auto answered = std::move(answered_);
    answered_.clear();
    for (auto& [request, response] : answered) {
        --pending_;
        request->Complete(std::move(response.text), std::move(response.error), response.httpStatus, true);
    }
    return static_cast<int>(answered.size());
}

}  // namespace eng
