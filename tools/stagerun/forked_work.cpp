#include "forked_work.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace stagerun {
namespace {

bool OnlyThread() {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error) return false;
    int count = 0;
    for (const auto& task : tasks) {
        (void)task;
        ++count;
    }
    return count == 1;
}

// MSG_NOSIGNAL: a worker that died is a failed request, not a SIGPIPE for this process.
bool SendAll(int socket, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = send(socket, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReceiveAll(int socket, void* data, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = recv(socket, p, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SendMessage(int socket, const std::vector<std::uint8_t>& message) {
    const std::uint64_t size = message.size();
    return SendAll(socket, &size, sizeof size) && SendAll(socket, message.data(), message.size());
}

bool ReceiveMessage(int socket, std::vector<std::uint8_t>& message) {
    std::uint64_t size = 0;
    if (!ReceiveAll(socket, &size, sizeof size)) return false;
    message.resize(size);
    return ReceiveAll(socket, message.data(), message.size());
}

[[noreturn]] void ServeUntilClosed(int socket, const ForkedWorkers::Serve& serve) {
    std::vector<std::uint8_t> request, reply;
    while (ReceiveMessage(socket, request)) {
        reply.clear();
        serve(request, reply);
        if (!SendMessage(socket, reply)) break;
    }
    // _exit: the parent's open files and buffers are not the worker's to flush or close.
    _exit(0);
}

}  // namespace

int ProcessorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

ForkedWorkers::ForkedWorkers(int count, Serve serve) {
    if (count < 1 || !OnlyThread()) return;
    for (int i = 0; i < count; ++i) {
        int sockets[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(sockets[0]);
            close(sockets[1]);
            break;
        }
        if (pid == 0) {
            close(sockets[0]);
            // The sockets of the workers forked before this one are their parent's.
            for (const Worker& w : workers_) close(w.socket);
            ServeUntilClosed(sockets[1], serve);
        }
        close(sockets[1]);
        workers_.push_back({pid, sockets[0]});
    }
}

ForkedWorkers::~ForkedWorkers() {
    StopAll();
}

void ForkedWorkers::StopAll() {
    // A closed socket ends the worker's wait for its next request.
    for (const Worker& w : workers_) close(w.socket);
    for (const Worker& w : workers_) {
        while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    workers_.clear();
}

std::optional<std::vector<std::vector<std::uint8_t>>> ForkedWorkers::Ask(
    const std::vector<std::vector<std::uint8_t>>& requests) {
    if (requests.size() > workers_.size()) return std::nullopt;
    // Each worker reads its whole request before it replies, so sending every request before
    // reading any reply cannot wait for ever.
    bool ok = true;
    for (std::size_t i = 0; i < requests.size() && ok; ++i)
        ok = SendMessage(workers_[i].socket, requests[i]);
    std::vector<std::vector<std::uint8_t>> replies(requests.size());
    for (std::size_t i = 0; i < requests.size() && ok; ++i)
        ok = ReceiveMessage(workers_[i].socket, replies[i]);
    if (!ok) {
        StopAll();
        return std::nullopt;
    }
    return replies;
}

}  // namespace stagerun
