// Workers for a search: child processes forked once from this one, so each starts from this
// process's whole state (the game's globals among it), then answers requests of bytes with
// bytes for as long as the pool stands.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace stagerun {

// Processors this machine has, at least one.
int ProcessorCount();

class ForkedWorkers {
public:
    // Runs in a worker, on the worker's own copy of this process's state as it was at the fork
    // and as the worker's earlier requests left it.
    using Serve = std::function<void(const std::vector<std::uint8_t>& request,
                                     std::vector<std::uint8_t>& reply)>;

    // Starts up to `count` workers. None when another thread runs in this process (a fork would
    // copy its locks mid-use) or the first fork fails.
    ForkedWorkers(int count, Serve serve);
    ~ForkedWorkers();
    ForkedWorkers(const ForkedWorkers&) = delete;
    ForkedWorkers& operator=(const ForkedWorkers&) = delete;

    int size() const { return static_cast<int>(workers_.size()); }

    // Sends worker i requests[i] (workers past the requests' end get nothing) and gathers the
    // replies in the same order. Nothing when a worker failed: the pool is then empty, and the
    // caller does the work itself.
    std::optional<std::vector<std::vector<std::uint8_t>>> Ask(
        const std::vector<std::vector<std::uint8_t>>& requests);

private:
    struct Worker {
        pid_t pid;
        int socket;
    };
    void StopAll();

    std::vector<Worker> workers_;
};

}  // namespace stagerun
