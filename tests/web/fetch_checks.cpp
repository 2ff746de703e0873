// The browser's web-request backend on its own, in a page of its own (see browser.mjs, which
// serves the addresses below): each request's outcome lands in window.gyroFetchChecks.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/web/FetchWebRequests.h"

namespace {

struct Check {
    std::string name;
    std::shared_ptr<eng::WebRequest> request;
    bool callbackRan = false;
};

// Global because main returns while requests are still open; Frame and the callbacks use both
// later.
std::unique_ptr<eng::FetchWebRequests> web;
std::vector<Check> checks;

void Add(const std::string& name, const std::string& url, eng::WebRequestOptions options = {}) {
    checks.push_back({name, web->Get(url, options)});
    const size_t at = checks.size() - 1;
    // Captures the index, not a reference: later push_backs may move the elements.
    checks[at].request->OnDone([at](const eng::WebRequest&) { checks[at].callbackRan = true; });
}

EM_JS(void, publish_check, (const char* name, int done, int status, const char* text, const char* error, int callback), {
    const all = window.gyroFetchChecks || (window.gyroFetchChecks = {});
    all[UTF8ToString(name)] = {done: !!done, status: status, text: UTF8ToString(text), error: UTF8ToString(error),
                               callback: !!callback};
});

// Needs an earlier publish_check, which creates the object. The flag shares that object with the
// results, so no check may be named finished.
EM_JS(void, publish_finished, (), { window.gyroFetchChecks.finished = true; });

void Publish() {
    for (const Check& c : checks)
        publish_check(c.name.c_str(), c.request->isDone(), static_cast<int>(c.request->httpStatus()),
                      c.request->text().c_str(), c.request->error().c_str(), c.callbackRan);
    publish_finished();
}

// Runs once per browser frame: polls, then leaves while a request is still open. When the last one
// is done the loop is cancelled first, so the results are published once.
void Frame() {
    web->Poll();
    for (const Check& c : checks)
        if (!c.request->isDone()) return;
    emscripten_cancel_main_loop();
    Publish();
}

}  // namespace

int main() {
    web = std::make_unique<eng::FetchWebRequests>();
    const std::string base = "http://127.0.0.1:" + std::to_string(EM_ASM_INT({ return Number(location.port); }));
    Add("ok", base + "/checks/ok");
    Add("missing", base + "/checks/missing");
    eng::WebRequestOptions small;
    small.maxBodyBytes = 1000;
    Add("tooBig", base + "/checks/big", small);
    eng::WebRequestOptions quick;
    quick.timeoutSeconds = 0.5;
    Add("slow", base + "/checks/slow", quick);
    Add("scheme", "ftp://127.0.0.1/file");
    Add("file", "/checks/local.txt");
    Add("aborted", base + "/checks/slow");
    // Aborted before the first Poll; it asks for the same address as slow, but without the 0.5 s
    // limit set there.
    checks.back().request->Abort();
    // The first 0 means the browser's own frame rate; the second lets main return at once.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
