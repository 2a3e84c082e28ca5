// A temporary folder of the simulator's own, removed with everything in it
// when this goes away; its data/ links to a data folder elsewhere, so the game
// finds its files there but writes its StageData.dat nowhere else. Only the
// process that made it removes it (forked copies of a run leave it alone).
// On Windows (tools/sim/windows/PrivateFolder.cpp) data\ is a directory
// junction, or a copy of the data folder where no junction can be made.
#pragma once

#include <filesystem>
#include <string>

class PrivateFolder {
public:
    // Makes the folder; Path() is empty when that failed, with the reason in error.
    PrivateFolder(const std::filesystem::path& dataFolder, std::string& error);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    long owner;
};
