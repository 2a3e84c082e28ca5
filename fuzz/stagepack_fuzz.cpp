// libFuzzer target: the stage pack reader. Whatever the text, the reader ends
// without a crash, refuses with at most 21 one-line problems, or gives a pack
// within its limits whose export reads back as the same stages.
#include "play/StagePack.h"
#include "play/StagePackReader.h"
#include "play/StagePackText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool WithinLimits(const StagePack& pack)
{
    if (pack.stages.empty() || pack.stages.size() > StagePackReader::maxStages) return false;
    for (const std::vector<StageObstacle>& stage : pack.stages) {
        if (stage.size() > StagePackReader::maxObstacles) return false;
        for (const StageObstacle& row : stage) {
            if (row.pattern < 0 || row.pattern > 11 || row.z != 0.0f) return false;
            if (!(row.x >= -StagePackReader::maxX && row.x <= StagePackReader::maxX)) return false;
            if (!(row.y >= -StagePackReader::maxY && row.y <= StagePackReader::maxY)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const std::optional<StagePack> pack = StagePackReader::Read(text, "fuzz.txt", problems);
    if (!pack) {
        if (problems.empty() || problems.size() > StagePackReader::maxProblems + 1) std::abort();
        for (const std::string& line : problems)
            if (line.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (!problems.empty() || !WithinLimits(*pack)) std::abort();
    std::vector<std::string> again;
    const std::optional<StagePack> back = StagePackReader::Read(StagePackText(*pack), "export.txt", again);
    if (!back || back->ContentHash() != pack->ContentHash() || back->proofs.size() != pack->proofs.size()) std::abort();
    return 0;
}
