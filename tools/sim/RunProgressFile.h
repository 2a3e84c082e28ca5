// The progress file (StageData.dat) of the folder a run plays in, as the
// simulator sets it up before the game starts: a replay puts the record's
// there, autoplay the stage it starts from. Only a regular file (or nothing)
// may stand in its place: a named pipe would block the write, a device would
// swallow it. Main thread only.
#pragma once

#include <optional>
#include <string>

// The progress file's path in dir: StageData.dat, or a stage pack's own
// (fileName, as SimOptions::progressFile names it).
std::string ProgressFilePath(const std::string& dir, const std::string& fileName);

// Why the progress file in dir cannot be replaced, as a one-line message;
// empty when it is a regular file (links followed) or there is none yet.
std::string ProgressFileProblem(const std::string& dir, const std::string& fileName);

// Replaces the progress file in dir with content, durably, or removes it when
// content is nothing. False with a one-line message.
bool PutProgressFile(const std::string& dir, const std::string& fileName, const std::optional<std::string>& content,
                     std::string& error);
