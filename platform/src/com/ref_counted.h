#pragma once

#include <atomic>

#include "platform/win32.h"

namespace platform::com {

// AddRef and Release for the stand-in's COM-style objects: an object lives until its last
// Release.
template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace platform::com
