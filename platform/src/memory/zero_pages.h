// Memory taken from the system as zero pages that become real only when first written: a large
// buffer that is filled later, piece by piece, costs nothing up front, and the page faults
// fall on whoever writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::memory {

class ZeroPages {
public:
    ZeroPages() = default;
    // Throws std::bad_alloc when the system has no room for `bytes`.
    explicit ZeroPages(std::size_t bytes);
    ~ZeroPages();
    ZeroPages(ZeroPages&& other) noexcept;
    ZeroPages& operator=(ZeroPages&& other) noexcept;
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Free();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform::memory
