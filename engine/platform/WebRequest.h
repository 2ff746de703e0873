#pragma once
// One asynchronous GET, made by WebRequests::Get. Its state changes only inside
// WebRequests::Poll, on the main thread, so readers there never race the transfer.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct WebRequestOptions {
    double timeoutSeconds = 30.0;          // whole transfer; 0 or less: no limit
    std::size_t maxBodyBytes = 16u << 20;  // a larger body aborts the transfer with an error
};

class WebRequest {
public:
    using Callback = std::function<void(const WebRequest&)>;

    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // The body. Empty when the transfer failed; an HTTP error status keeps the body it came with.
    const std::string& text() const { return text_; }
    // Empty when the request succeeded; else why not (an HTTP status of 400 or more is an error).
    const std::string& error() const { return error_; }
    // The HTTP status of the last response; 0 for files and when no response arrived.
    long httpStatus() const { return httpStatus_; }

    // Stops the transfer soon; the request then finishes with the error "aborted".
    void Abort() { abort_.store(true); }
    bool abortRequested() const { return abort_.load(); }

    // Runs on the main thread when the request finishes (inside Poll), or at once if it has.
    void OnDone(Callback callback);

    // Called by WebRequests::Poll only.
    void Complete(std::string text, std::string error, long httpStatus, bool runCallbacks);

private:
    std::string url_;
    bool done_ = false;
    std::string text_;
    std::string error_;
    long httpStatus_ = 0;
    std::vector<Callback> callbacks_;
    std::atomic<bool> abort_{false};
};

}  // namespace eng
