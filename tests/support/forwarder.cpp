/*
 * Relays TCP bytes between loopback clients and a server port from a single thread. The
 * constructor opens the listener and starts run(), which polls the listener and both ends of every
 * link, moves what has arrived through pass() and then accepts at most one new connection per
 * round. The mutex step_ is held while bytes move but not during the poll, which is what lets
 * setSilent() stop the traffic between two rounds.
 */
#include "tests/support/forwarder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tv::test {

namespace {
constexpr std::size_t kMaxLinks = 16;

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    return a;
}

// A peer that stops reading fails a write after a while rather than hold the
// forwarder for ever.
void boundWrites(int fd)
{
    const timeval wait{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
}
}  // namespace

Forwarder::Forwarder(const QString &host, int port, std::chrono::seconds lifetime) : serverPort_(port)
{
    const QString h = host.trimmed().toLower();
    if (h != QStringLiteral("127.0.0.1") && h != QStringLiteral("localhost")) return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Port 0 lets the system choose a free port; getsockname then reads the chosen one back into
    // `a` for port_.
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, int(kMaxLinks)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, end = std::chrono::steady_clock::now() + lifetime] { run(end); });
}

Forwarder::~Forwarder()
{
    stop_ = true;
    // The thread uses links_ and the listener, so it must have ended before they are closed. It
    // sees stop_ within about one 50 ms poll, unless a write is holding it up.
    if (thread_.joinable()) thread_.join();
    for (const auto &[program, server] : links_) {
        ::close(program);
        ::close(server);
    }
    if (listener_ >= 0) ::close(listener_);
}

void Forwarder::setSilent(bool silent)
{
    // Taking step_ waits for a round under way to finish its writes, hence no byte passes after
    // setSilent(true) returns.
    std::lock_guard step(step_);
    silent_ = silent;
}

bool Forwarder::pass(int from, int to)
{
    char buffer[65536];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    // 0 is the end of the stream and -1 an error; either one ends the link.
    if (got <= 0) return false;
    for (ssize_t sent = 0; sent < got;) {
        // send may take only part of the buffer, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a write to a closed peer into an error instead of a SIGPIPE that would kill the
        // test process.
        const ssize_t n = ::send(to, buffer + sent, std::size_t(got - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

void Forwarder::run(std::chrono::steady_clock::time_point end)
{
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        std::vector<pollfd> fds;
        {
            std::lock_guard step(step_);
            if (!silent_) {
                // The order matters below: the listener is entry 0 and link i has entries 1 + 2i
                // and 2 + 2i, so link 1 is found at 3 and 4.
                fds.push_back({listener_, POLLIN, 0});
                for (const auto &[program, server] : links_) {
                    fds.push_back({program, POLLIN, 0});
                    fds.push_back({server, POLLIN, 0});
                }
            }
        }
        // Silent: nothing is read, so what either end sends waits in its socket.
        if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
        std::lock_guard step(step_);
        if (silent_) continue;  // went silent meanwhile: nothing more passes
        std::vector<std::pair<int, int>> kept;
        for (std::size_t i = 0; i < links_.size(); ++i) {
            const auto [program, server] = links_[i];
            const short fromProgram = fds[1 + 2 * i].revents, fromServer = fds[2 + 2 * i].revents;
            // Any event counts, not only POLLIN: after a hang-up the read in pass() fails or
            // returns 0, and the link is dropped.
            const bool open = (!fromProgram || pass(program, server)) && (!fromServer || pass(server, program));
            if (open) {
                kept.push_back(links_[i]);
            } else {
                ::close(program);
                ::close(server);
            }
        }
        links_ = std::move(kept);
        if (!(fds[0].revents & POLLIN)) continue;
        const int program = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (program < 0) continue;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in to = loopback(serverPort_);
        if (links_.size() >= kMaxLinks || server < 0
            || ::connect(server, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
            ::close(program);
            if (server >= 0) ::close(server);
            continue;
        }
        boundWrites(program);
        boundWrites(server);
        links_.emplace_back(program, server);
    }
    // Its time is up: every link closes, as a link that ends does.
    std::lock_guard step(step_);
    for (const auto &[program, server] : links_) {
        ::close(program);
        ::close(server);
    }
    links_.clear();
}

}  // namespace tv::test
