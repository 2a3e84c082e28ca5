// A stage pack as text, in the format the reader reads (docs/stage-packs.md):
// the whole pack laid out plainly (the built-in stages' export), and the
// proofs that --prove appends to a pack as its author wrote it.
#pragma once

#include "play/StagePack.h"

#include <string>

// Every line of the pack: the version, the name, the author, each stage with a
// comment numbering it and its obstacles, then the proofs. heading, when not
// empty, opens the file as comment lines (each line of it prefixed with "# ").
std::string StagePackText(const StagePack& pack, const std::string& heading = "");

// The pack's proofs, each as "proof STAGE HASH", the record's lines and "end".
std::string StageProofsText(const StagePack& pack);

// The pack as its author wrote it (stagesText, ending with a line end), then
// its proofs: what --prove writes back.
std::string ProvenPackText(const StagePack& pack);
