#pragma once
// A link between a second program and the database server that the test can
// cut the way a dead network cuts it: a TCP forwarder in the test process, on
// the loopback only, that forwards every connection made to it to the server
// until told to go silent, when it forwards nothing more but keeps every
// socket open (neither end sees the link closed), and forwards again when
// told. It ends with the test, or by itself after `lifetime`.
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tv::test {

class Forwarder {
public:
    /// Forwards to the server at `host` (a loopback address) and `port`; not
    /// ready() when `host` is not one or no port could be had.
    Forwarder(const QString &host, int port, std::chrono::seconds lifetime = std::chrono::seconds(1800));
    ~Forwarder();
    Forwarder(const Forwarder &) = delete;
    Forwarder &operator=(const Forwarder &) = delete;

    bool ready() const { return listener_ >= 0; }
    /// The loopback port to connect to instead of the server's.
    int port() const { return port_; }
    /// Returns once no byte passes any more (true) or bytes pass again (false).
    void setSilent(bool silent);

private:
    void run(std::chrono::steady_clock::time_point end);
    bool pass(int from, int to);

    int listener_ = -1;
    int port_ = 0;
    int serverPort_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex step_;  // held while bytes pass; setSilent takes it
    bool silent_ = false;
    std::vector<std::pair<int, int>> links_;  // (the program's end, the server's end)
    std::thread thread_;
};

}  // namespace tv::test
