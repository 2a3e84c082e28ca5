// The one line on standard error for a data file that did not load: the file
// and the reason. The load itself still gives the -1 handle and the game goes
// on; the line is for whoever wonders why a picture or a sound is missing.
// Safe from any thread.
#pragma once

#include <string>

void ReportLoadFailure(const std::string& path, const std::string& reason);

// The path as it may be printed: control characters escaped, long names cut.
std::string PrintablePath(const std::string& path);
