#pragma once

#include "audio/engine/render_block_guard.h"

#include <atomic>
#include <memory>
#include <utility>

namespace vlm {

// An immutable value that the UI thread replaces whole and the render thread reads without
// locks or reference counting: the render thread sees a plain pointer that stays valid for
// the block that loaded it, because the UI thread frees a replaced value only after that
// block has ended.
template <typename T>
class RenderShared {
public:
    // Render thread: valid until the end of the current block.
    const T* get() const { return _current.load(std::memory_order_seq_cst); }

    // UI thread.
    const std::shared_ptr<const T>& owner() const { return _owner; }

    // UI thread: publishes the value and releases the previous one once no block can hold it.
    void replace(std::shared_ptr<const T> value, const RenderBlockGuard& guard)
    {
        std::shared_ptr<const T> previous = std::exchange(_owner, std::move(value));
        _current.store(_owner.get(), std::memory_order_seq_cst);
        if (previous && previous != _owner)
            guard.waitForBlockBoundary();
    }

private:
    std::shared_ptr<const T> _owner;
    std::atomic<const T*> _current{nullptr};
};

}  // namespace vlm
