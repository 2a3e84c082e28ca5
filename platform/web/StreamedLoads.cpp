/*
 * Keeps loads by request index and their handles by offset from handleBase. Add appends a request
 * plus one slot per handle; Settle fills those slots, and Find and Real read them. Entries leave
 * only through Clear, so an index stays valid until then.
 */
#include "platform/web/StreamedLoads.h"

#include <algorithm>

int StreamedLoads::Add(const Request& request, int* cells)
{
    Entry entry;
    entry.request = request;
    entry.count = request.kind == Kind::Grid ? std::max(0, request.grid.cellCount) : 1;
    // With one image already added, a grid of 3 gets 0x40001 to 0x40003.
    entry.firstHandle = handleBase + static_cast<int>(real.size());
    for (int i = 0; i < entry.count; ++i) {
        real.push_back(-1);
        // The index this entry takes once pushed below.
        owner.push_back(requests.size());
        if (cells) cells[i] = entry.firstHandle + i;
    }
    requests.push_back(entry);
    ++waitingCount;
    return entry.count > 0 ? entry.firstHandle : -1;
}

std::vector<std::size_t> StreamedLoads::Waiting() const
{
    // A copy, so callers can settle loads while walking it.
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (!requests[i].settled) waiting.push_back(i);
    return waiting;
}

void StreamedLoads::Settle(std::size_t index, const std::vector<int>& handles)
{
    Entry& entry = requests[index];
    // A second call must not lower waitingCount again.
    if (entry.settled) return;
    entry.settled = true;
    --waitingCount;
    // A short or empty list leaves -1 behind the remaining handles.
    for (int i = 0; i < entry.count; ++i)
        real[static_cast<std::size_t>(entry.firstHandle - handleBase + i)] =
            static_cast<std::size_t>(i) < handles.size() ? handles[static_cast<std::size_t>(i)] : -1;
}

bool StreamedLoads::Find(int handle, std::size_t* index) const
{
    if (!Ours(handle)) return false;
    const auto at = static_cast<std::size_t>(handle - handleBase);
    if (at >= owner.size()) return false;
    *index = owner[at];
    return true;
}

int StreamedLoads::Real(int handle) const
{
    if (!Ours(handle)) return handle;
    const auto at = static_cast<std::size_t>(handle - handleBase);
    return at < real.size() ? real[at] : -1;
}

void StreamedLoads::KeepFrameBlend(int model, FrameBlend blend)
{
    blends.push_back(KeptBlend{model, blend});
}

std::vector<StreamedLoads::FrameBlend> StreamedLoads::FrameBlendsOf(int model) const
{
    std::vector<FrameBlend> found;
    for (const KeptBlend& kept : blends)
        if (kept.model == model) found.push_back(kept.blend);
    return found;
}

// Numbering restarts at handleBase, so an old handle may then name a new load.
void StreamedLoads::Clear()
{
    requests.clear();
    real.clear();
    owner.clear();
    blends.clear();
    waitingCount = 0;
}
