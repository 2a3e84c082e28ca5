#include "app/StagePackFile.h"

#include "platform/AssetFile.h"
#include "platform/headless/QuotedToken.h"
#include "play/StagePackReader.h"

std::shared_ptr<const StagePack> ReadStagePackFile(const std::string& path, std::vector<std::string>& problems)
{
    // A pipe, a device or a huge file is refused before it is read.
    const AssetFile file = ReadAssetFile(path, StagePackReader::maxBytes);
    if (!file.Read()) {
        problems.push_back(file.Refusal("the stage pack '" + path + "'"));
        return nullptr;
    }
    std::optional<StagePack> pack = StagePackReader::Read(file.bytes, path, problems);
    // The lines quote the pack's own words, which may hold terminal controls.
    for (std::string& problem : problems) problem = PrintableLine(problem);
    if (!pack) return nullptr;
    return std::make_shared<const StagePack>(std::move(*pack));
}
