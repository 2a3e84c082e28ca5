// A stage pack file, read through the platform and checked by the pack reader
// before anything starts: velorin --stages, velorin-sim --stages, --prove,
// --check read packs here (the page hands its bytes to StagePackReader itself).
#pragma once

#include "play/StagePack.h"

#include <memory>
#include <string>
#include <vector>

// The pack in the file, or nothing with one line per problem ("FILE:LINE:
// COLUMN: ..."; a file that cannot be read, is no regular file or is larger
// than a pack may be: one line naming it).
std::shared_ptr<const StagePack> ReadStagePackFile(const std::string& path, std::vector<std::string>& problems);
