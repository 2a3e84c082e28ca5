/*
 * Builds pack text by plain string appending, in two ways that share one writer for the proofs.
 * One lays the whole pack out afresh from its parsed stages, so the layout is the same whatever
 * the source looked like. The other keeps the author's own text and only replaces its tail with
 * fresh proofs. Nothing here checks the pack or changes it.
 */
#include "play/StagePackText.h"

#include "play/PatternNames.h"
#include "play/StagePackReader.h"

std::string StagePackText(const StagePack& pack, const std::string& heading)
{
    std::string text;
    std::size_t start = 0;
    // Takes one line of heading per turn. "a\nb\n" gives "# a" and "# b" with no empty comment
    // after them, because start has then reached size(); an empty line in the middle still gives a
    // bare "# ".
    while (start < heading.size()) {
        std::size_t end = heading.find('\n', start);
        // A last line without a line end runs to the end of heading; start then becomes size() +
        // 1, which ends the loop.
        if (end == std::string::npos) end = heading.size();
        text += "# " + heading.substr(start, end - start) + "\n";
        start = end + 1;
    }
    text += "velorin-stages " + std::to_string(StagePackReader::version) + "\n";
    text += "name " + pack.name + "\n";
    text += "author " + pack.author + "\n";
    for (std::size_t stage = 0; stage < pack.stages.size(); ++stage) {
        // Stages count from 0 in memory and from 1 in the text. The number stands only in the
        // comment, so it is the order of the stages that must be kept.
        text += "\nstage   # " + std::to_string(stage + 1) + "\n";
        // Only pattern, x and y are written; a row's z and stage number do not reach the text.
        for (const StageObstacle& row : pack.stages[stage])
            text += PatternName(row.pattern) + " " + CoordinateText(row.x) + " " + CoordinateText(row.y) + "\n";
    }
    return text + StageProofsText(pack);
}

std::string StageProofsText(const StagePack& pack)
{
    std::string text;
    for (const StageProof& proof : pack.proofs) {
        // proof.stage is zero-based, so the proof of stage 0 is written as "proof 1". The leading
        // line end leaves a blank line before each proof.
        text += "\nproof " + std::to_string(proof.stage + 1) + " " + proof.stageHash + "\n";
        text += proof.record;
        // "end" must stand on a line of its own, so a record lacking its last line end gets one.
        // An empty record needs none, and the test for it must come first, since back() on an
        // empty string is undefined.
        if (!proof.record.empty() && proof.record.back() != '\n') text += "\n";
        text += "end\n";
    }
    return text;
}

std::string ProvenPackText(const StagePack& pack)
{
    std::string text = pack.stagesText;
    // Strips all trailing blank space so that, however the author's text ended, exactly one line
    // end follows it; the one that opens each proof then makes a single blank line between them.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text + "\n" + StageProofsText(pack);
}
