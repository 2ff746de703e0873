/*
 * Runs the curl-backed request service against a small loopback HTTP server and temporary files,
 * then checks its recording twin, the URL helpers and the synchronous file reader. Tests start
 * requests with Get and drive them with PollUntilDone, because a finished transfer shows up as
 * done through Poll. The server picks its reply from the request target, so a test chooses a slow,
 * oversized, redirecting or echoing answer by its path. Servers and temporary folders are declared
 * before the service that uses them, so the service is destroyed first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/LocalFile.h"
#include "engine/platform/Url.h"
#include "engine/platform/curl/CurlWebRequests.h"
#include "engine/platform/RecordingWebRequests.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using eng::WebRequest;
using eng::WebRequests;
using Curl = eng::CurlWebRequests;
using Requests = std::vector<std::shared_ptr<WebRequest>>;

// A blocking HTTP/1.1 server on an ephemeral port of 127.0.0.1, one thread per connection.
class TestServer {
public:
    TestServer() {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the kernel picks a free one; getsockname
        // then reads it back into the same struct.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listenFd_, 16) != 0 ||
            getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("test server cannot listen");
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // The order matters: stop_ is set before the notify so that a waiting /slow handler sees it,
    // and shutdown makes the blocked accept return. The acceptor is joined before connections_ is
    // walked, because it is the thread that appends to that vector. The handlers are joined last,
    // while the members they use still exist.
    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        shutdown(listenFd_, SHUT_RDWR);
        close(listenFd_);
        acceptor_.join();
        for (auto& t : connections_) t.join();
    }

    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }
    std::string LastTarget() {
        std::lock_guard lock(mutex_);
        return lastTarget_;
    }

private:
    void AcceptLoop() {
        for (;;) {
            const int fd = accept(listenFd_, nullptr, nullptr);
            if (fd < 0) return;  // shut down
            // The lock covers both the stop_ check and the append, so a connection accepted during
            // shutdown is closed instead of getting a handler thread.
            std::lock_guard lock(mutex_);
            if (stop_) {
                close(fd);
                return;
            }
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Loops because send may take just part of the data. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return; without it SIGPIPE would by default end the test process.
    static void Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (cap or timeout)
            sent += static_cast<size_t>(n);
        }
    }

    // The extra text lands among the headers, so a caller must end it with its own CRLF, as
    // /to-file does.
    static void Respond(int fd, const std::string& status, const std::string& body, const std::string& extra = "") {
        Send(fd, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
                     "Connection: close\r\n\r\n" + body);
    }

    void Serve(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // Takes the text between the first two spaces: in "GET /ok HTTP/1.1" start is 4, the next
        // space is at 7, and the target is the 3 characters "/ok". If nothing arrived, npos + 1
        // wraps to 0, the target is empty and the reply is the 404.
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard lock(mutex_);
            lastTarget_ = target;
        }
        if (target == "/ok") {
            Respond(fd, "200 OK", "hello gyro");
        } else if (target == "/slow") {
            std::unique_lock lock(mutex_);
            // Holds the reply for up to 20 seconds, longer than PollUntilDone waits in these
            // tests, unless the destructor sets stop_. The wait releases the mutex, so other
            // connections can still store their target.
            wake_.wait_for(lock, 20s, [this] { return stop_; });
            lock.unlock();
            Respond(fd, "200 OK", "late");
        } else if (target == "/big") {
            Respond(fd, "200 OK", std::string(100000, 'x'));
        } else if (target == "/stream") {  // no announced length: only the received bytes tell
            Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            // 100 pieces of 1000 bytes make 100000; the close at the end of Serve tells the client
            // that the body is complete.
            for (int i = 0; i < 100; ++i) Send(fd, std::string(1000, 'y'));
        } else if (target == "/to-file") {
            Respond(fd, "302 Found", "", "Location: file:///etc/passwd\r\n");
        } else if (target.rfind("/echo", 0) == 0) {
            Respond(fd, "200 OK", target);
        } else {
            Respond(fd, "404 Not Found", "not here");
        }
        close(fd);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::string lastTarget_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

// Polls as the main loop would, once per "frame", until every request is done.
bool PollUntilDone(WebRequests& web, const Requests& requests, std::chrono::seconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        web.Poll();
        bool all = true;
        for (const auto& r : requests) all = all && r->isDone();
        if (all) return true;
        // Tested after a poll, so at least one poll happens whatever the limit, and an empty list
        // returns true before reaching this.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

// Owns a fresh folder and deletes it with its contents at scope exit. mkdtemp fills in the X's in
// place, hence the writable array.
struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/gyro-web-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(PlatformWeb, FilesByPathAndAddressFinishOnlyThroughPoll) {
    TempDir dir;
    const fs::path file = dir.path / "dbs #1 100%.txt";  // needs escaping as an address
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before a request reads it.
    std::ofstream(file) << "B_Stages\nB_Gyros\n";
    Curl web;
    const auto byPath = web.Get(file.string());
    const auto byUrl = web.Get(eng::PathToFileUrl(file.string()));
    const auto missing = web.Get((dir.path / "missing.txt").string());
    const auto missingUrl = web.Get("file://" + (dir.path / "nope.txt").string());
    const auto folder = web.Get(dir.path.string());

    std::this_thread::sleep_for(200ms);  // long enough for the worker to finish them
    const Requests all = {byPath, byUrl, missing, missingUrl, folder};
    for (const auto& r : all) EXPECT_FALSE(r->isDone()) << "finished without Poll: " << r->url();
    // All five still count as pending, the failing ones included, as no Poll has delivered a
    // result yet.
    EXPECT_EQ(web.PendingCount(), 5);

    ASSERT_TRUE(PollUntilDone(web, all));
    EXPECT_EQ(web.PendingCount(), 0);
    for (const auto& r : {byPath, byUrl}) {
        EXPECT_EQ(r->error(), "");
        EXPECT_EQ(r->text(), "B_Stages\nB_Gyros\n");
        EXPECT_EQ(r->httpStatus(), 0);
    }
    for (const auto& r : {missing, missingUrl, folder}) {
        EXPECT_NE(r->error(), "");
        EXPECT_EQ(r->text(), "");
    }
}

TEST(PlatformWeb, HttpBodiesStatusesAndEncodedQuery) {
    TestServer server;
    Curl web;
    const auto ok = web.Get(server.Url("/ok"));
    const auto notFound = web.Get(server.Url("/crosspromotion/serve_ads_video.php"));
    ASSERT_TRUE(PollUntilDone(web, {ok, notFound}));
    EXPECT_EQ(ok->text(), "hello gyro");
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->httpStatus(), 200);
    EXPECT_EQ(notFound->httpStatus(), 404);
    EXPECT_EQ(notFound->error(), "HTTP 404");  // an error page is not a successful body
    EXPECT_EQ(notFound->text(), "not here");

    // The server echoes the raw target, so the test sees what went over the wire. Inside the
    // encoded value & becomes %26 and é becomes its two UTF-8 bytes, %C3%A9; the & before plt is
    // added after encoding and stays a separator.
    const auto echo = web.Get(server.Url("/echo?pkg=" + eng::UrlEncode("com.qz.gyro arena&x=1/é") + "&plt=1"));
    ASSERT_TRUE(PollUntilDone(web, {echo}));
    EXPECT_EQ(echo->text(), "/echo?pkg=com.qz.gyro%20arena%26x%3D1%2F%C3%A9&plt=1");
}

TEST(PlatformWeb, SlowServerNeverBlocksPollAndTimesOut) {
    TestServer server;
    Curl web;
    eng::WebRequestOptions options;
    options.timeoutSeconds = 0.5;
    const auto slow = web.Get(server.Url("/slow"), options);
    int callbacks = 0;
    std::thread::id callbackThread;
    slow->OnDone([&](const WebRequest&) {
        ++callbacks;
        callbackThread = std::this_thread::get_id();
    });

    // This poll comes right after Get and the next about 100 ms later, both ahead of the 0.5
    // second timeout, so neither has a result to deliver.
    EXPECT_EQ(web.Poll(), 0);  // returns at once with nothing finished
    EXPECT_FALSE(slow->isDone());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(web.Poll(), 0);
    EXPECT_FALSE(slow->isDone());

    ASSERT_TRUE(PollUntilDone(web, {slow}));
    EXPECT_NE(slow->error().find("timed out"), std::string::npos) << slow->error();
    EXPECT_EQ(slow->text(), "");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    web.Poll();
    EXPECT_EQ(callbacks, 1);
    slow->OnDone([&](const WebRequest&) { ++callbacks; });  // already done: runs at once
    EXPECT_EQ(callbacks, 2);
}

TEST(PlatformWeb, BodiesOverTheCapFailWithoutText) {
    TestServer server;
    TempDir dir;
    std::ofstream(dir.path / "large.json") << std::string(5000, 'z');
    Curl web;
    eng::WebRequestOptions capped;
    // The requests pass the cap by different routes: /big announces 100000 bytes, /stream
    // announces no length and exceeds 1000 while arriving, and the local file holds 5000.
    capped.maxBodyBytes = 1000;
    const Requests requests = {web.Get(server.Url("/big"), capped), web.Get(server.Url("/stream"), capped),
                               web.Get((dir.path / "large.json").string(), capped)};
    ASSERT_TRUE(PollUntilDone(web, requests));
    for (const auto& r : requests) {
        EXPECT_NE(r->error().find("larger than 1000 bytes"), std::string::npos) << r->url() << ": " << r->error();
        EXPECT_EQ(r->text(), "");
    }
    // Without the small cap the same stream arrives whole, so its failure above comes from the
    // limit and not from the absent length.
    const auto uncapped = web.Get(server.Url("/stream"));
    ASSERT_TRUE(PollUntilDone(web, {uncapped}));
    EXPECT_EQ(uncapped->text().size(), 100000u);
}

TEST(PlatformWeb, RefusesOtherSchemesAndRedirectsToFiles) {
    TestServer server;
    Curl web;
    const Requests requests = {web.Get(server.Url("/to-file")), web.Get("ftp://127.0.0.1/x"),
                               web.Get("javascript:alert(1)"), web.Get("relative/path.txt"), web.Get("")};
    // Even an address that could be refused on sight gives a pending request whose error arrives
    // through Poll, so callers have one path to handle.
    for (const auto& r : requests) EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(PollUntilDone(web, requests));
    for (const auto& r : requests) {
        EXPECT_NE(r->error(), "") << r->url();
        EXPECT_EQ(r->text(), "") << r->url();
    }
}

TEST(PlatformWeb, AbortAndShutdownEndRequestsInFlight) {
    TestServer server;
    eng::WebRequestOptions noLimit;
    noLimit.timeoutSeconds = 0;
    // The request and its counter live outside the block because both are inspected after the
    // service is destroyed.
    std::shared_ptr<WebRequest> orphan;
    int orphanCallbacks = 0;
    {
        Curl web;
        const auto aborted = web.Get(server.Url("/slow"), noLimit);
        orphan = web.Get(server.Url("/slow"), noLimit);
        orphan->OnDone([&](const WebRequest&) { ++orphanCallbacks; });
        web.Poll();
        aborted->Abort();
        // The 5 second limit is shorter than the server's 20 second hold, so a late reply cannot
        // be what finishes this request.
        ASSERT_TRUE(PollUntilDone(web, {aborted}, 5s));
        EXPECT_EQ(aborted->error(), "aborted");
        EXPECT_FALSE(orphan->isDone());
    }  // the service goes away with a transfer still running
    EXPECT_TRUE(orphan->isDone());
    EXPECT_EQ(orphan->error(), "cancelled");
    // Shutdown marks the request done with an error but skips its callback, which could otherwise
    // run into objects already being torn down.
    EXPECT_EQ(orphanCallbacks, 0);
}

TEST(PlatformWeb, RecordingTwinRecordsAndFinishesOnlyAtPoll) {
    eng::RecordingWebRequests web;
    web.SetResponder([](const std::string& url) -> std::optional<eng::RecordingWebRequests::Response> {
        // An empty optional leaves the request pending until the test answers it through Respond.
        if (url.find("auto") == std::string::npos) return std::nullopt;
        return eng::RecordingWebRequests::Response{"[]", "", 200};
    });
    eng::WebRequestOptions options;
    options.timeoutSeconds = 7;
    const auto automatic = web.Get("http://x/auto?pkg=p&plt=1", options);
    const auto manual = web.Get("http://x/manual");
    ASSERT_EQ(web.sent().size(), 2u);
    EXPECT_EQ(web.sent()[0].url, "http://x/auto?pkg=p&plt=1");
    EXPECT_EQ(web.sent()[0].options.timeoutSeconds, 7);
    EXPECT_FALSE(automatic->isDone());

    EXPECT_EQ(web.Poll(), 1);
    EXPECT_EQ(automatic->text(), "[]");
    EXPECT_FALSE(manual->isDone());
    // Respond just stores the answer; the request turns done at the next Poll, which matches the
    // timing of the curl service.
    web.Respond(manual, {"", "Couldn't connect to server", 0});
    EXPECT_FALSE(manual->isDone());
    EXPECT_EQ(web.PendingCount(), 1);
    EXPECT_EQ(web.Poll(), 1);
    EXPECT_EQ(manual->error(), "Couldn't connect to server");
    EXPECT_EQ(web.PendingCount(), 0);
}

TEST(PlatformUrl, EncodingAndFileAddresses) {
    EXPECT_EQ(eng::UrlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(eng::UrlEncode("a b&c=d/e?f%"), "a%20b%26c%3Dd%2Fe%3Ff%25");
    EXPECT_EQ(eng::UrlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(eng::PathToFileUrl("/a b/c#d"), "file:///a%20b/c%23d");
    EXPECT_EQ(eng::FileUrlToPath("file:///a%20b/c%23d"), "/a b/c#d");
    EXPECT_EQ(eng::FileUrlToPath("FILE://localhost/x"), "/x");
    // In turn: a foreign host, no absolute path, another scheme, an escape cut short, and an
    // escaped NUL, which would end a C path string early.
    for (const char* bad : {"file://evil.example/x", "file:relative", "http://x/y", "file:///a%2", "file:///a%00b"})
        EXPECT_FALSE(eng::FileUrlToPath(bad)) << bad;
    EXPECT_EQ(eng::UrlScheme("HTTPS://x"), "https");
    EXPECT_EQ(eng::UrlScheme("/abs/path"), "");
}

TEST(PlatformLocalFile, ReadsPathsAndAddressesAndReportsFailures) {
    TempDir dir;
    const fs::path file = dir.path / "a b.txt";
    std::ofstream(file) << "content";
    EXPECT_EQ(eng::ReadFileSync(file.string()).text, "content");
    EXPECT_EQ(eng::ReadFileSync(eng::PathToFileUrl(file.string())).text, "content");
    const std::vector<std::string> failures = {(dir.path / "missing").string(), dir.path.string(),
                                               "http://127.0.0.1/x"};
    for (const auto& f : failures) {
        const auto r = eng::ReadFileSync(f);
        EXPECT_FALSE(r.ok()) << f;
        EXPECT_EQ(r.text, "") << f;
    }
    // The file holds 7 bytes, so a cap of 3 makes the read fail outright instead of returning the
    // first 3.
    const auto capped = eng::ReadFileSync(file.string(), 3);
    EXPECT_FALSE(capped.ok());
    EXPECT_EQ(capped.text, "");
}

}  // namespace
