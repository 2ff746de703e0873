/*
 * Carries web requests over the browser's fetch() and publishes their outcomes on Poll. Start
 * either hands a URL to JavaScript and parks the request in inFlight_, or settles it on the spot
 * (local file, unsupported scheme) and queues it in finished_. When a transfer ends,
 * gyro_fetch_done looks up the owner by number and calls Finished, which moves the request from
 * inFlight_ to finished_. The JavaScript side keeps an AbortController per transfer under
 * "instance:id"; while that entry exists, the outcome is still wanted.
 */
#include "engine/platform/web/FetchWebRequests.h"

#include <emscripten.h>

#include <map>

#include "engine/platform/LocalFile.h"
#include "engine/platform/Url.h"

namespace eng {
namespace {

// Live instances by number, so a transfer that ends after its owner is gone finds nothing.
std::map<int, FetchWebRequests*>& Instances() {
    static std::map<int, FetchWebRequests*> instances;
    return instances;
}
// Numbers are not reused, so a late outcome cannot reach an instance created after its owner is
// gone.
int nextInstance = 1;

// Starts fetch(url); the outcome comes back through gyro_fetch_done. A body over maxBytes, a
// timeout or an abort end the transfer with an error.
EM_JS(void, gyro_fetch_start, (int instance, int id, const char* url, double timeoutMs, double maxBytes), {
    const key = instance + ":" + id;
    const transfers = Module["gyroTransfers"] || (Module["gyroTransfers"] = {});
    const controller = new AbortController();
    transfers[key] = controller;
    let why = "aborted";
    const timer = timeoutMs > 0 ? setTimeout(() => { why = "timed out"; controller.abort(); }, timeoutMs) : 0;
    const done = (status, bytes, error) => {
        clearTimeout(timer);
        if (!transfers[key]) return;  // cancelled
        delete transfers[key];
        const n = bytes ? bytes.length : 0;
        const body = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, body);
        const text = stringToNewUTF8(error);
        _gyro_fetch_done(instance, id, status, body, n, text);
        _free(body);
        _free(text);
    };
    fetch(UTF8ToString(url), {signal: controller.signal, credentials: "omit", redirect: "follow"})
        .then(async (response) => {
            const reader = response.body ? response.body.getReader() : null;
            const parts = [];
            let size = 0;
            while (reader) {
                const {done: end, value} = await reader.read();
                if (end) break;
                size += value.length;
                if (size > maxBytes) {
                    // Set before the abort, because the catch below reports why once the signal is
                    // aborted.
                    why = "the body is larger than " + maxBytes + " bytes";
                    controller.abort();
                    throw new Error(why);
                }
                parts.push(value);
            }
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const p of parts) { bytes.set(p, at); at += p.length; }
            done(response.status, bytes, response.status >= 400 ? "HTTP " + response.status : "");
        })
        .catch((e) => done(0, null, controller.signal.aborted ? why : String(e && e.message || e)));
});

// Leaves the entry in the table, so the rejected fetch still reports through done, with status 0.
// Repeating it on a transfer that is already aborting changes nothing.
EM_JS(void, gyro_fetch_abort, (int instance, int id), {
    const transfers = Module["gyroTransfers"] || {};
    const key = instance + ":" + id;
    if (transfers[key]) transfers[key].abort();
});

// Removes the entry before aborting, so done returns early and C++ hears nothing more of this
// transfer.
EM_JS(void, gyro_fetch_cancel, (int instance, int id), {
    const transfers = Module["gyroTransfers"] || {};
    const key = instance + ":" + id;
    const c = transfers[key];
    delete transfers[key];
    if (c) c.abort();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gyro_fetch_done(int instance, int id, int status, const char* body, int size,
                                                    const char* error) {
    auto it = Instances().find(instance);
    if (it == Instances().end()) return;
    // The JavaScript caller frees body and error as soon as this returns, so both are copied into
    // strings; the explicit size keeps zero bytes inside a body.
    it->second->Finished(id, status, std::string(body, static_cast<size_t>(size)), error ? error : "");
}

FetchWebRequests::FetchWebRequests() : instance_(nextInstance++) { Instances()[instance_] = this; }

FetchWebRequests::~FetchWebRequests() {
    Instances().erase(instance_);
    for (auto& [id, request] : inFlight_) {
        gyro_fetch_cancel(instance_, id);
        request->Complete({}, "cancelled", 0, false);
    }
    // These had already ended, so they keep their real outcome instead of "cancelled".
    for (auto& r : finished_) r.request->Complete(std::move(r.text), std::move(r.error), r.httpStatus, false);
}

std::shared_ptr<WebRequest> FetchWebRequests::Start(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(url);
    const std::string scheme = UrlScheme(url);
    if ((!url.empty() && url.front() == '/') || scheme == "file") {
        FileReadResult file = ReadFileSync(url, options.maxBodyBytes);
        finished_.push_back({request, std::move(file.text), std::move(file.error), 0});
    } else if (scheme != "http" && scheme != "https") {
        finished_.push_back({request, {}, "unsupported address (only http, https and files)", 0});
    } else {
        const int id = nextId_++;
        inFlight_[id] = request;
        // A timeout of 30 seconds goes over as 30000 ms; zero or less goes over as 0, which sets
        // no timer.
        gyro_fetch_start(instance_, id, url.c_str(), options.timeoutSeconds > 0 ? options.timeoutSeconds * 1000.0 : 0.0,
                         static_cast<double>(options.maxBodyBytes));
    }
    return request;  // finishes through Poll, like every other request
}

void FetchWebRequests::Finished(int id, long status, std::string body, std::string error) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    // The body of a failed transfer is not kept; an HTTP error status keeps the body it came with.
    if (!error.empty() && status == 0) body.clear();
    finished_.push_back({it->second, std::move(body), std::move(error), status});
    inFlight_.erase(it);
}

int FetchWebRequests::Poll() {
    // The outcome of an abort arrives through a promise after this call has returned, so inFlight_
    // does not change during the loop and a later Poll publishes it.
    for (auto& [id, request] : inFlight_)
        if (request->abortRequested()) gyro_fetch_abort(instance_, id);
    std::vector<Result> results;
    // Swapped out first: a callback run by Complete may start another request, and Start can
    // append to finished_, which would upset a loop over it. Such a result waits for the next
    // Poll.
    results.swap(finished_);
    for (auto& r : results) r.request->Complete(std::move(r.text), std::move(r.error), r.httpStatus, true);
    return static_cast<int>(results.size());
}

}  // namespace eng
