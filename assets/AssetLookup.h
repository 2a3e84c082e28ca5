// Reading the asset lists safely: Backgrounds and MusicTracks always hold
// their entries once loading is done, but a scene drawn without loading (in a
// test) or an index out of range must still give a handle every platform
// call ignores.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <vector>

// The entry at index, or -1 when the list has no such entry.
inline int HandleAt(const std::vector<int>& list, int index)
{
    const auto at = static_cast<std::size_t>(index);
    return index >= 0 && at < list.size() ? list[at] : -1;
}

// Any entry of a list can come up: RandomInclusive(count - 1).
inline int RandomIndex(const std::vector<int>& list)
{
    return RandomInclusive(static_cast<int>(list.size()) - 1);
}
