// The records file velorin-sim --check-records checks, read before anything
// runs: a regular file of at most RecordsText::maxBytes, read through
// RecordsText as the game reads it. One that gives nothing (no records text,
// a newer game's) is refused with a line saying why; one read in part is
// checked for what could be read, its problems said first. Its records must
// be of the stages played: otherwise the line says which stages to give.
#pragma once

#include "app/RecordsText.h"
#include "tools/sim/SimOptions.h"

#include <string>
#include <vector>

// Reads options.checkRecordsFile into reading; false with a one-line refusal.
// notes gets a line for each problem of a file read in part.
bool ReadRecordsToCheck(const SimOptions& options, RecordsReading& reading, std::vector<std::string>& notes,
                        std::string& error);
