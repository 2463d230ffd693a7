/*
 * Keeps the tap list copy-on-write. Each change builds a new vector under _mutex and publishes it
 * through RenderShared, whose replace waits out any render block still reading the old vector.
 */
#include "pcm_tap_list.h"

#include <algorithm>
#include <climits>

namespace vlm {

int PcmTapList::add(PcmTap tap, const RenderBlockGuard& guard)
{
    std::lock_guard lock(_mutex);
    // Stopping here keeps the increment below from overflowing.
    if (_nextTapId == INT_MAX)
        return 0;
    // Copies the current list, or starts an empty one before the first add.
    auto list = _list.owner() ? std::make_shared<TapList>(*_list.owner()) : std::make_shared<TapList>();
    const int id = _nextTapId++;
    list->push_back({id, std::move(tap)});
    _list.replace(std::move(list), guard);
    return id;
}

void PcmTapList::remove(int id, const RenderBlockGuard& guard)
{
    std::lock_guard lock(_mutex);
    if (!_list.owner())
        return;
    auto list = std::make_shared<TapList>();
    list->reserve(_list.owner()->size());
    std::copy_if(_list.owner()->begin(), _list.owner()->end(), std::back_inserter(*list),
                 [id](const PcmTapEntry& entry) { return entry.id != id; });
    _list.replace(std::move(list), guard);
}

}  // namespace vlm
