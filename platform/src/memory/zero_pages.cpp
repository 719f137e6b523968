/*
 * Each object owns at most one private anonymous mapping, which moves hand over so that a single
 * owner unmaps it.
 */
#include "memory/zero_pages.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace platform::memory {

ZeroPages::ZeroPages(std::size_t bytes) : size_(bytes) {
    // mmap rejects a length of zero, so an empty buffer keeps its null pointer.
    if (bytes == 0) return;
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(pages);
}

ZeroPages::~ZeroPages() {
    Free();
}

ZeroPages::ZeroPages(ZeroPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroPages& ZeroPages::operator=(ZeroPages&& other) noexcept {
    // Without this check, a self-move would unmap the object's own pages.
    if (this != &other) {
        Free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ZeroPages::Free() {
    if (data_ != nullptr) munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace platform::memory
