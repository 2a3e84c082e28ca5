// The player's save folder in the system's application folder (Windows'
// %APPDATA%) is named with the system's separator throughout, as the system
// names that folder, so the path a save error names does not mix '\' and '/'.
// Runs on both systems; on Linux the separator is '/' anyway.
#include "app/App.h"
#include "app/GameFolders.h"
#include "core/GameState.h"
#include "core/ProgressFile.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char separator = static_cast<char>(fs::path::preferred_separator);
constexpr char otherSeparator = separator == '/' ? '\\' : '/';

// The save folder the search gives when the data is installed and the system
// names its application folder `applicationData`.
std::string SaveFolderFor(const std::string& applicationData, const fs::path& workingFolder)
{
    FolderEnvironment environment;
    environment.dataDir = GameDataFolder();
    environment.applicationData = applicationData;
    environment.workingFolder = workingFolder;
    const std::optional<GameFolders> folders = GameFolderSearch(environment).Find();
    return folders ? folders->save : "no data found";
}

TEST(PlayerSaveFolder, UsesTheSystemsSeparatorWithOrWithoutOneAtTheEnd)
{
    const ScopedWorkDir dir;
    const std::string applicationData = (dir.Path() / "Roaming").string();
    const std::string expected = applicationData + separator + "Velorin" + separator;
    EXPECT_EQ(SaveFolderFor(applicationData, dir.Path()), expected);
    EXPECT_EQ(SaveFolderFor(applicationData + separator, dir.Path()), expected);
}

TEST(PlayerSaveFolder, ASaveErrorNamesItWithOneSeparator)
{
    const ScopedWorkDir dir;
    WriteFileText("Roaming", "a file where the folder should be");
    Game.Reset();
    Game.SaveFolder = SaveFolderFor((dir.Path() / "Roaming").string(), dir.Path());
    const std::string folder = (dir.Path() / "Roaming").string() + separator + "Velorin" + separator;
    std::string reason;
    EXPECT_FALSE(WriteProgressFile(ProgressFileName, 256, reason));
    ::testing::internal::CaptureStderr();
    ReportSaveFailure(reason);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("velorin: could not save the progress to " + folder + "StageData.dat: cannot make the folder " +
                                folder + ": ", 0), 0u) << message;
    EXPECT_EQ(message.find(otherSeparator), std::string::npos) << message;
    Game.Reset();
}

}  // namespace
