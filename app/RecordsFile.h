// The player's records file of the window's game and the simulator: in the
// save folder beside the progress file (Game.SaveFolder), "Records.txt" for
// the thirty stages of the game and "Records-<content hash>.txt" for a stage
// pack's, named by the same hash as the pack's progress file. Read through
// the platform no further than a byte past RecordsText::maxBytes; written
// durably (the old file or the new one is whole whatever happens), the save
// folder made first as the progress file's is. What happens to a file that
// cannot be read whole, or is a newer game's, is RecordsTextStore's. Main
// thread only.
#pragma once

#include "app/RecordsTextStore.h"

#include <string>

struct StagePack;

class RecordsFile : public RecordsTextStore {
public:
    // The file's name for the stages played: pack's, or the game's own for null.
    static std::string FileNameFor(const StagePack* pack);
    // The same for the stages in play (Game.Pack).
    static std::string FileNameInPlay();
    // Its path in the save folder.
    static std::string PathInPlay();

    // path: the file, UTF-8.
    explicit RecordsFile(std::string path);

    const std::string& Path() const { return path; }

protected:
    Found Load(std::string& text, std::string& reason) override;
    bool Taken(const std::string& otherName) override;
    bool MoveTo(const std::string& otherName, std::string& reason) override;
    bool Keep(const std::string& text, std::string& reason) override;

private:
    std::string path;
};
