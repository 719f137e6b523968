// Reference counting for the DirectSound stand-in's COM-style objects.
#pragma once

#include <atomic>

#include "platform/win32.h"

namespace platform::dsound {

template <typename Interface>
class ComObject : public Interface {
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

}  // namespace platform::dsound
