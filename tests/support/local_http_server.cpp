/*
 * Serves canned HTTP answers on the loopback interface from a table of routes. The constructor
 * opens the socket and starts one thread that accepts connections; each accepted connection gets
 * its own thread, which reads the request, waits as its route says and replies. The threads share
 * the stop flag and the atomic counters. Waiting is cut into short polls and sleeps that look at
 * the flag again, and this is what lets the destructor join them.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace orv::testing {

LocalHttpServer::LocalHttpServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("no socket for the test server");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the test server cannot listen");
    // Binding to port 0 lets the system pick the port, so the chosen one is read back for url().
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag goes first, since the joins wait for loops that watch it. The acceptor is joined
    // before the handlers because it alone adds to handlers_, so the vector no longer grows while
    // it is walked.
    stopping_ = true;
    acceptor_.join();
    for (std::thread& t : handlers_) t.join();
    ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout (0) and an error (-1) both lead back to the stop flag, at most about 20 ms
        // later.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        handlers_.emplace_back([this, client] { answer(client); });
    }
}

void LocalHttpServer::answer(int client) {
    std::string request;
    char buffer[1024];
    // The blank line that ends the headers may arrive split over two reads, so the whole text is
    // searched each time.
    while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // Counted before the route's delay, so a request to a silent route shows in requests() while
    // it is still unanswered.
    ++requests_;
    // "GET /path HTTP/1.1"
    std::string path;
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters are taken from 4: "/a".
    if (auto first = request.find(' '); first != std::string::npos)
        path = request.substr(first + 1, request.find(' ', first + 1) - first - 1);
    auto it = routes_.find(path);
    Route route =
        it != routes_.end() ? it->second : Route{.status = 404, .body = "not here", .delaySeconds = 0, .silent = false};
    // A silent route waits a million seconds, over eleven days: in practice until the server
    // stops.
    auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(route.silent ? 1e6 : route.delaySeconds);
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!stopping_ && route.endless) {
        const std::string head = fmt::format("HTTP/1.1 {} Status\r\nConnection: close\r\n\r\n", route.status);
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        std::string chunk;
        while (chunk.size() < 64 * 1024) chunk += route.body.empty() ? std::string("x") : route.body;
        while (!stopping_) {
            pollfd p{client, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would
            // end the test program.
            const ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) break;  // the client has gone
            endlessSent_ += n;
        }
    } else if (!stopping_) {
        std::string reply = fmt::format("HTTP/1.1 {} Status\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                                        route.status, route.body.size(), route.body);
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    ::close(client);
}

}  // namespace orv::testing
