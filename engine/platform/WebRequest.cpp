/*
 * Keeps callbacks until the request completes, then publishes the result once and runs them.
 */
#include "engine/platform/WebRequest.h"

namespace eng {

void WebRequest::OnDone(Callback callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void WebRequest::Complete(std::string text, std::string error, long httpStatus, bool runCallbacks) {
    if (done_) return;
    text_ = std::move(text);
    error_ = std::move(error);
    httpStatus_ = httpStatus;
    done_ = true;
    // Taken out first, so a callback that calls OnDone cannot grow the list being walked.
    std::vector<Callback> callbacks;
    callbacks.swap(callbacks_);
    if (!runCallbacks) return;
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace eng
