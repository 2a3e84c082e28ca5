// Writes a text to a file in one go, as the autoplay's record is written at the
// end of its run. Every write and the close are checked, so a full disk, a
// file size limit or a device that refuses the bytes (/dev/full) is reported
// instead of leaving an empty or cut file behind a run that said it went well.
#pragma once

#include <string>

// Creates or truncates path and writes text to it; false with the system's
// reason when any step fails.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason);
