/*
 * Runs an accept loop on one thread and hands each connection to its own thread, which reads one
 * request, records its target, waits out a hold, replies and closes. mutex_ guards the default
 * reply, the targets, the two flags and the thread list, and wake_ signals changes of the flags.
 */
#include "support/LocalHttpServer.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test_support {

namespace {

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; a SIGPIPE would end the test
        // process.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (a size cap or a timeout)
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() : LocalHttpServer(Answer{}) {}

LocalHttpServer::LocalHttpServer(Answer answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the kernel pick a free one, which getsockname then writes back into
    // addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd_ >= 0) close(fd_);
        throw std::runtime_error("test server cannot listen");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    // The acceptor is joined first: once it has ended, connections_ can no longer grow under the
    // loop.
    acceptor_.join();
    for (auto& t : connections_) t.join();
}

void LocalHttpServer::SetReply(Reply r) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(r);
}

void LocalHttpServer::Hold(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    wake_.notify_all();
}

void LocalHttpServer::WaitForStop(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, limit, [this] { return stop_; });
}

std::vector<std::string> LocalHttpServer::Targets() {
    std::lock_guard lock(mutex_);
    return targets_;
}

std::string LocalHttpServer::LastTarget() {
    std::lock_guard lock(mutex_);
    return targets_.empty() ? std::string() : targets_.back();
}

void LocalHttpServer::Accept() {
    for (;;) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;  // shut down
        std::lock_guard lock(mutex_);
        if (stop_) {
            close(c);
            return;
        }
        connections_.emplace_back([this, c] { Serve(c); });
    }
}

void LocalHttpServer::Serve(int c) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /a?b HTTP/1.1" start is 4 and the target "/a?b". Without any space npos + 1 wraps
    // to 0 and the whole text becomes the target.
    const size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    Reply reply;
    {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, so a test can see a held request arrive; reply_ is read after
        // it, so a SetReply made during the hold counts.
        targets_.push_back(target);
        wake_.wait(lock, [this] { return !held_ || stop_; });
        reply = reply_;
    }
    // Runs without mutex_, because an answer may call WaitForStop or SetReply, which lock it.
    if (answer_) reply = answer_(target, *this);
    std::string head = "HTTP/1.1 " + reply.status + "\r\n";
    // A 1000-byte body with repeat 3 announces 3000.
    if (reply.announceLength)
        head += "Content-Length: " + std::to_string(reply.body.size() * static_cast<size_t>(reply.repeat)) + "\r\n";
    SendAll(c, head + reply.headers + "Connection: close\r\n\r\n");
    for (int i = 0; i < reply.repeat; ++i) SendAll(c, reply.body);
    close(c);
}

}  // namespace test_support
