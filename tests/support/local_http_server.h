// A tiny HTTP server on 127.0.0.1 for the tests of web requests: each path answers as its route
// says (a status after an optional delay, or never), so no test needs the internet.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv::testing {

struct Route {
    int status = 200;
    std::string body;
    double delaySeconds = 0;
    bool silent = false;   // accepts the connection and never answers
    bool endless = false;  // answers `body` over and over, with no length, until the client leaves
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::map<std::string, Route> routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    [[nodiscard]] std::string url(const std::string& path) const;
    [[nodiscard]] int requests() const { return requests_.load(); }
    // Bytes of endless answers sent so far.
    [[nodiscard]] long long endlessBytesSent() const { return endlessSent_.load(); }

private:
    void serve();
    void answer(int client);
    std::map<std::string, Route> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<long long> endlessSent_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
};

}  // namespace orv::testing

#include <chrono>
#include <functional>

namespace orv::testing {

// Steps frames of the world (through `frame`) until `done` holds or `seconds` of real time pass:
// web answers come on the wall clock, not the virtual one.
inline bool stepUntilReal(const std::function<void()>& frame, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace orv::testing
