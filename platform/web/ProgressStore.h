// Keeps one file of the game's working folder (the progress file) in the
// browser's local storage, so it survives a reload: Restore writes the kept
// text back into the file at start, Keep stores the file again whenever it
// changed (the game writes it when it is quit). The same bytes as on the
// desktop: the file's format is the game's business. Owned by WebBackend.
#pragma once

#include <optional>
#include <string>

class ProgressStore {
public:
    explicit ProgressStore(std::string fileName);

    void Restore();
    void Keep();
    // Stores the file whatever storage is thought to hold (something else may
    // have changed it): for the last chance, as the page goes away.
    void KeepWhole();

    enum class Kept { NoFile, Yes, No };
    // Whether storage holds the progress file as it is now (NoFile: there is none).
    Kept State() const;

private:
    std::optional<std::string> ReadFile() const;

    std::string fileName;
    std::string storageKey;
    std::optional<std::string> kept;     // what storage holds, as far as we know
};
