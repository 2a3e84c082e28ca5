// The page's loads whose files are still on their way. A load asked for gets
// its handles at once (a grid one per cell), from a range of their own, and
// learns the handles of the picture, model or sound behind them once its file
// has arrived and loaded (or -1 when it did not). Until then a handle stands
// for nothing, as -1 does. Settings the game makes on a model before it has
// arrived (its frames' blending) are kept and handed over with it. Owned by
// WebBackend; the page's one thread.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class StreamedLoads {
public:
    static constexpr int handleBase = 0x40000;

    enum class Kind { Image, Grid, Model, Sound };
    struct Grid {
        int cellCount = 0;
        int cellsAcross = 0;
        int cellsDown = 0;
        int cellWidth = 0;
        int cellHeight = 0;
    };
    struct Request {
        Request() = default;
        Request(Kind kind, std::string path) : kind(kind), path(std::move(path)) {}

        Kind kind = Kind::Image;
        std::string path;
        Grid grid;                 // Kind::Grid
        int playBuffers = 1;       // Kind::Sound
        int pageSound = -1;        // Kind::Sound: the page's id of the sound on its way
    };
    struct FrameBlend {
        int frame = 0;
        ModelBlend mode = ModelBlend::None;
    };

    // Asks for a load: its first handle; a grid's cells take one each, in a row, written to cells.
    int Add(const Request& request, int* cells = nullptr);
    // The loads not settled yet, by their index.
    std::vector<std::size_t> Waiting() const;
    bool AnyWaiting() const { return waitingCount > 0; }
    const Request& RequestAt(std::size_t index) const { return requests[index].request; }
    // The load at index has its real handles (one per handle it gave; -1 for a failure).
    void Settle(std::size_t index, const std::vector<int>& real);

    // Whether handle came from here.
    static bool Ours(int handle) { return handle >= handleBase && handle < handleBase + 0x10000; }
    // The load a handle of ours belongs to, when there is one.
    bool Find(int handle, std::size_t* index) const;
    bool Settled(std::size_t index) const { return requests[index].settled; }
    int FirstHandle(std::size_t index) const { return requests[index].firstHandle; }
    // The real handle behind a handle: -1 while its file is on its way or when it
    // failed; a handle not from here is its own.
    int Real(int handle) const;

    // A model's frame blending asked for before it arrived, handed over when it does.
    void KeepFrameBlend(int model, FrameBlend blend);
    std::vector<FrameBlend> FrameBlendsOf(int model) const;

    void Clear();

private:
    struct Entry {
        Request request;
        int firstHandle = 0;
        int count = 1;
        bool settled = false;
    };
    struct KeptBlend {
        int model = -1;
        FrameBlend blend;
    };

    std::vector<Entry> requests;
    std::vector<int> real;           // by handle - handleBase
    std::vector<std::size_t> owner;  // by handle - handleBase: the request's index
    std::vector<KeptBlend> blends;
    std::size_t waitingCount = 0;
};
