#include "engine/platform/curl/CurlWebRequests.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/platform/LocalFile.h"
#include "engine/platform/RuntimeLibrary.h"
#include "engine/platform/Url.h"

namespace eng {
namespace {

// libcurl is opened by the first web transfer: the game reads its data from files.
#define GYRO_CURL_FUNCTIONS(X)                                                                        \
    X(global_init, curl_global_init) X(easy_init, curl_easy_init) X(easy_setopt, curl_easy_setopt)   \
    X(easy_getinfo, curl_easy_getinfo) X(easy_strerror, curl_easy_strerror)                          \
    X(easy_cleanup, curl_easy_cleanup) X(multi_init, curl_multi_init)                                \
    X(multi_add_handle, curl_multi_add_handle) X(multi_remove_handle, curl_multi_remove_handle)      \
    X(multi_perform, curl_multi_perform) X(multi_info_read, curl_multi_info_read)                    \
    X(multi_poll, curl_multi_poll) X(multi_wakeup, curl_multi_wakeup) X(multi_cleanup, curl_multi_cleanup)

GYRO_RUNTIME_API(CurlApi, GYRO_CURL_FUNCTIONS, "libcurl.so.4");

// The library, initialised once; null and why when it cannot be used.
const CurlApi* Curl(std::string& why) {
    static std::string error;
    static const CurlApi* api = [] {
        const CurlApi* a = CurlApi::Open(error);
        if (a && a->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            error = "libcurl cannot start";
            a = nullptr;
        }
        return a;
    }();
    why = error;
    return api;
}

struct Result {
    std::shared_ptr<WebRequest> request;
    std::string text;
    std::string error;
    long httpStatus = 0;
};

struct Job {
    std::shared_ptr<WebRequest> request;
    std::string url;
    WebRequestOptions options;
    bool isFile = false;  // read directly: curl would hand back a directory as an empty success
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->options.maxBodyBytes) {
        job->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    job->body.append(data, n);
    return n;
}

}  // namespace

// Owns the thread that reads files and drives the curl multi handle (made for the first web
// transfer). The main thread only hands jobs in and takes results out, each under the mutex.
class CurlWebRequests::Worker {
public:
    explicit Worker(std::string userAgent) : userAgent_(std::move(userAgent)) {
        thread_ = std::thread([this] { Run(); });
    }

    ~Worker() {
        Stop();
        if (multi_) curl_->multi_cleanup(multi_);
    }

    // Cancels everything in flight and joins; their results are left to TakeResults.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            Wake();
        }
        thread_.join();
    }

    void Submit(std::unique_ptr<Job> job) {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
        Wake();
    }

    void Post(Result result) {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }

    std::vector<Result> TakeResults() {
        std::lock_guard lock(mutex_);
        std::vector<Result> out;
        out.swap(results_);
        return out;
    }

private:
    // Under the mutex: a worker waiting for jobs waits on the condition, one driving transfers in
    // curl's poll.
    void Wake() {
        wake_.notify_one();
        if (multi_) curl_->multi_wakeup(multi_);
    }

    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Job>> fresh;
            {
                std::unique_lock lock(mutex_);
                if (active_.empty()) wake_.wait(lock, [this] { return stop_ || !incoming_.empty(); });
                if (stop_) break;
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) Start(std::move(job));
            if (active_.empty()) continue;

            int running = 0;
            curl_->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;  // msg dies with the handle: copy first
                const CURLcode code = msg->data.result;
                Finish(easy, code, {});
            }
            for (size_t i = 0; i < active_.size();) {
                if (active_[i]->request->abortRequested()) {
                    Finish(active_[i]->easy, CURLE_OK, "aborted");
                } else {
                    ++i;
                }
            }
            curl_->multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        while (!active_.empty()) Finish(active_.back()->easy, CURLE_OK, "cancelled");
        std::lock_guard lock(mutex_);
        for (auto& job : incoming_) results_.push_back({std::move(job->request), {}, "cancelled", 0});
        incoming_.clear();
    }

    void Start(std::unique_ptr<Job> job) {
        if (job->isFile) {
            FileReadResult file = ReadFileSync(job->url, job->options.maxBodyBytes);
            Post({std::move(job->request), std::move(file.text), std::move(file.error), 0});
            return;
        }
        if (std::string why; !OpenCurl(why)) {
            Post({std::move(job->request), {}, why, 0});
            return;
        }
        CURL* easy = curl_->easy_init();
        if (!easy) {
            Post({std::move(job->request), {}, "cannot start the transfer", 0});
            return;
        }
        job->easy = easy;
        curl_->easy_setopt(easy, CURLOPT_URL, job->url.c_str());
        curl_->easy_setopt(easy, CURLOPT_PRIVATE, job.get());
        curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_->easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
        curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
        curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Files never go through curl, so a redirect can never lead from the web to one.
        curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (!userAgent_.empty()) curl_->easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
        if (job->options.timeoutSeconds > 0) {
            const long ms = std::max(1L, static_cast<long>(job->options.timeoutSeconds * 1000));
            curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        }
        // Refuses early when the announced size is too big; WriteBody catches the rest.
        curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->options.maxBodyBytes));
        if (curl_->multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_->easy_cleanup(easy);
            Post({std::move(job->request), {}, "cannot start the transfer", 0});
            return;
        }
        active_.push_back(std::move(job));
    }

    // The library and the multi handle, when the first web transfer starts.
    bool OpenCurl(std::string& why) {
        if (multi_) return true;
        const CurlApi* curl = Curl(why);
        CURLM* multi = curl ? curl->multi_init() : nullptr;
        if (!multi) {
            if (why.empty()) why = "cannot start the transfer";
            return false;
        }
        std::lock_guard lock(mutex_);
        curl_ = curl;
        multi_ = multi;
        return true;
    }

    // Ends the transfer of `easy`; a non-empty `forced` error replaces whatever curl reported.
    void Finish(CURL* easy, CURLcode code, std::string forced) {
        auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& j) { return j->easy == easy; });
        if (it == active_.end()) return;
        std::unique_ptr<Job> job = std::move(*it);
        active_.erase(it);

        long status = 0;
        curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error = std::move(forced);
        bool httpError = false;  // the one failure that keeps its body
        if (error.empty()) {
            if (job->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                error = "response larger than " + std::to_string(job->options.maxBodyBytes) + " bytes";
            } else if (code != CURLE_OK) {
                error = job->errorBuffer[0] ? job->errorBuffer : curl_->easy_strerror(code);
            } else if (status >= 400) {
                error = "HTTP " + std::to_string(status);
                httpError = true;
            }
        }
        const bool keepBody = error.empty() || httpError;
        curl_->multi_remove_handle(multi_, easy);
        curl_->easy_cleanup(easy);
        Post({std::move(job->request), keepBody ? std::move(job->body) : std::string{}, std::move(error), status});
    }

    const std::string userAgent_;
    const CurlApi* curl_ = nullptr;  // set with multi_, under the mutex
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<std::unique_ptr<Job>> incoming_;
    std::vector<Result> results_;
    std::vector<std::unique_ptr<Job>> active_;  // worker thread only
    std::thread thread_;
};

CurlWebRequests::CurlWebRequests(std::string userAgent) : worker_(std::make_unique<Worker>(std::move(userAgent))) {}

CurlWebRequests::~CurlWebRequests() {
    worker_->Stop();
    // The owners of these requests may be gone already: publish the outcome, run no callbacks.
    for (auto& r : worker_->TakeResults())
        r.request->Complete(std::move(r.text), std::move(r.error), r.httpStatus, false);
}

std::shared_ptr<WebRequest> CurlWebRequests::Start(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(url);
    ++pending_;
    auto job = std::make_unique<Job>();
    job->request = request;
    job->options = options;
    const std::string scheme = UrlScheme(url);
    job->url = url;
    job->isFile = (!url.empty() && url.front() == '/') || scheme == "file";
    if (!job->isFile && scheme != "http" && scheme != "https") {
        // Still finishes through Poll, like every other request.
        worker_->Post({request, {}, "unsupported address (only http, https and files)", 0});
        return request;
    }
    worker_->Submit(std::move(job));
    return request;
}

int CurlWebRequests::Poll() {
    std::vector<Result> results = worker_->TakeResults();
    for (auto& r : results) {
        --pending_;
        r.request->Complete(std::move(r.text), std::move(r.error), r.httpStatus, true);
    }
    return static_cast<int>(results.size());
}

}  // namespace eng
