// velorin-export-stages: writes the thirty built-in stages as a stage pack,
// the file data/stages/velorin.txt is made with (a test holds the two equal):
//   velorin-export-stages [FILE]       (standard output without FILE)
#include "play/StagePack.h"
#include "play/StagePackText.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr const char* heading =
    "The thirty stages of Velorin, as a stage pack (docs/stage-packs.md).\n"
    "Made by velorin-export-stages from the game's own stage table: edit a copy, not this file.";

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: velorin-export-stages [FILE]\n");
        return 2;
    }
    const std::string text = StagePackText(StagePack::BuiltIn(), heading);
    if (argc == 1) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "velorin-export-stages: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
