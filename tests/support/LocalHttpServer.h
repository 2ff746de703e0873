#pragma once
// A blocking HTTP/1.1 server on an ephemeral port of 127.0.0.1, one thread per connection, for
// tests of the code that fetches. Every request gets the reply its target's answer gives (by
// default the one set with SetReply); a held server answers only once released or stopped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class LocalHttpServer {
public:
    struct Reply {
        Reply() = default;
        Reply(std::string status, std::string body, std::string headers = "", bool announceLength = true,
              int repeat = 1)
            : status(std::move(status)), body(std::move(body)), headers(std::move(headers)),
              announceLength(announceLength), repeat(repeat) {}

        std::string status = "200 OK";
        std::string body;
        std::string headers;         // more header lines, each ending in \r\n
        bool announceLength = true;  // false: no Content-Length, only the closed connection ends the body
        int repeat = 1;              // the body sent this many times, one write each
    };
    // Called on the connection's thread with the request's target ("/path?query").
    using Answer = std::function<Reply(const std::string& target, LocalHttpServer& server)>;

    LocalHttpServer();  // throws when it cannot listen
    explicit LocalHttpServer(Answer answer);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& target) const { return Base() + target; }

    void SetReply(Reply r);
    void Hold(bool hold);
    // For an answer that stalls: waits until the server stops, at most `limit`.
    void WaitForStop(std::chrono::milliseconds limit);
    // The targets requested so far, in order.
    std::vector<std::string> Targets();
    std::string LastTarget();

private:
    void Accept();
    void Serve(int fd);

    int fd_ = -1;
    int port_ = 0;
    Answer answer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool held_ = false;
    Reply reply_;
    std::vector<std::string> targets_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace test_support
