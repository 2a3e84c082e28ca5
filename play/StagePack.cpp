#include "play/StagePack.h"

#include "play/PatternNames.h"

#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a, 64 bits: a name for content, not a defence against anyone.
class ContentDigest {
public:
    void Add(std::string_view text)
    {
        for (const char c : text) {
            value ^= static_cast<unsigned char>(c);
            value *= 0x100000001b3ULL;
        }
    }
    std::string Hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }

private:
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

// One stage as the digest sees it: a line per obstacle.
void AddStage(ContentDigest& digest, const std::vector<StageObstacle>& rows)
{
    digest.Add("stage\n");
    for (const StageObstacle& row : rows)
        digest.Add(PatternName(row.pattern) + " " + CoordinateText(row.x) + " " + CoordinateText(row.y) + "\n");
}

}  // namespace

std::string CoordinateText(float value)
{
    // The fewest decimals that read back as the same float, never an exponent
    // (the browser build's library has no floating-point to_chars).
    char text[64];
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

StagePack StagePack::BuiltIn()
{
    StagePack pack;
    pack.name = "Velorin";
    pack.author = "Velorin";
    pack.stages.resize(stageCount);
    for (const StageObstacle& row : stageObstacleTable) pack.stages[static_cast<std::size_t>(row.stage)].push_back(row);
    return pack;
}

std::string StagePack::StageHash(std::int32_t stage) const
{
    ContentDigest digest;
    if (stage >= 0 && static_cast<std::size_t>(stage) < stages.size()) AddStage(digest, stages[static_cast<std::size_t>(stage)]);
    return digest.Hex();
}

std::string StagePack::ContentHash() const
{
    ContentDigest digest;
    for (const std::vector<StageObstacle>& rows : stages) AddStage(digest, rows);
    return digest.Hex();
}

std::string StagePack::ProgressFileName() const
{
    return "StageData-" + ContentHash() + ".dat";
}

const StageProof* StagePack::ProofOf(std::int32_t stage) const
{
    for (const StageProof& proof : proofs)
        if (proof.stage == stage) return &proof;
    return nullptr;
}
