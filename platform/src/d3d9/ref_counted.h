#pragma once

#include <atomic>

#include "platform/win32.h"

namespace platform::d3d9 {

// AddRef and Release for the stand-in's COM-style objects.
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

}  // namespace platform::d3d9
