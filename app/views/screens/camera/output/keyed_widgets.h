#pragma once

#include <map>
#include <set>

namespace vlm::app {

// Deletes the widgets of a keyed list whose keys the newest state no longer holds; the rest stay
// and are updated in place.
template <class Key, class Widget>
void deleteUnseen(std::map<Key, Widget*>& widgets, const std::set<Key>& seen)
{
    for (auto it = widgets.begin(); it != widgets.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        delete it->second;
        it = widgets.erase(it);
    }
}

}  // namespace vlm::app
