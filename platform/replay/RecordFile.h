// The system calls of the record writer that differ between systems: opening
// the record (a regular file, or on Linux a pipe), writing at an offset,
// syncing and cutting it. The descriptor is written and closed with write()
// and close(), which both systems have. posix/RecordFile.cpp serves Linux
// and the page, windows/RecordFile.cpp Windows (the path through the wide calls).
#pragma once

#include <cstdint>
#include <string>

// Creates or empties the file for writing, without waiting for a reader of a
// pipe; -1 with the reason. `regular` tells whether it is a regular file.
int OpenRecordFile(const std::string& path, bool& regular, std::string& reason);
bool WriteRecordAt(int file, const std::string& text, std::int64_t offset, std::string& reason);
bool SyncRecordFile(int file, std::string& reason);
bool CutRecordFile(int file, std::uint64_t size);
