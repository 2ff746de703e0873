#pragma once
// Web requests on libcurl, for http:// and https://; local files (file:// or a plain absolute
// path) are read directly. Both run on one worker thread, which drives a curl multi handle once
// the first web transfer has opened libcurl (a run that reads only files never loads it).
// Redirects are followed (at most 5) to http and https only; TLS peers are verified.
#include <memory>
#include <string>

#include "engine/platform/WebRequests.h"

namespace eng {

class CurlWebRequests final : public WebRequests {
public:
    // `userAgent`: the User-Agent every request sends (none when empty).
    explicit CurlWebRequests(std::string userAgent = {});
    // Stops the worker; a request still in flight then reads as done with the error "cancelled"
    // (its callbacks are not run).
    ~CurlWebRequests() override;
    CurlWebRequests(const CurlWebRequests&) = delete;
    CurlWebRequests& operator=(const CurlWebRequests&) = delete;

    int Poll() override;
    int PendingCount() const override { return pending_; }

protected:
    std::shared_ptr<WebRequest> Start(const std::string& url, const WebRequestOptions& options) override;

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
    int pending_ = 0;
};

}  // namespace eng
