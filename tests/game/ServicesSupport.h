#pragma once
// Shared pieces of the services tests: frames run until a condition holds and a small HTTP
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequests.h"
#include "support/CapturedLog.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/WebPump.h"

namespace services_test {

using test_support::CapturedLog;
using test_support::ReadRecords;
using test_support::TempDir;
using test_support::WebPump;

namespace fs = std::filesystem;
// Runs frames until cond holds, at most `limit` of wall time; sleeps a little between frames
// so worker threads get their turn. False when the limit passed first.
inline bool RunFramesUntil(eng::Engine& engine, const std::function<bool()>& cond,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An HTTP/1.1 server on an ephemeral port of 127.0.0.1 answering every request with the
// current reply; a held server answers only once released (or when it stops).
class LocalHttpServer {
public:
    struct Reply {
        std::string status = "200 OK";
        std::string body;
    };

    LocalHttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("test server cannot listen");
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LocalHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        acceptor_.join();
        for (auto& t : connections_) t.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetReply(Reply r) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(r);
    }
    void Hold(bool hold) {
        {
            std::lock_guard lock(mutex_);
            held_ = hold;
        }
        wake_.notify_all();
    }
    std::vector<std::string> Targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void Accept() {
        for (;;) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::lock_guard lock(mutex_);
            if (stop_) {
                close(c);
                return;
            }
            connections_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Serve(int c) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t start = request.find(' ') + 1;
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            targets_.push_back(request.substr(start, request.find(' ', start) - start));
            wake_.wait(lock, [this] { return !held_ || stop_; });
            reply = reply_;
        }
        const std::string data = "HTTP/1.1 " + reply.status + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply.body;
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool held_ = false;
    Reply reply_;
    std::vector<std::string> targets_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace services_test
