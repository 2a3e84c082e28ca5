// The steps of ReplaceFileContents (declared in platform.h), and a hook that
// tests use to stop the process between any two of them. Not for game code.
#pragma once

enum class ReplaceStep {
    Started,             // the target is known and may be replaced
    TemporaryCreated,    // an empty temporary file stands beside the target
    Written,             // the text is in the temporary file
    TemporarySynced,     // ... and on the disk
    TemporaryClosed,
    Renamed,             // the temporary file is the target now
    FolderSynced,        // ... and the folder says so on the disk
};

// Called after each step; nullptr (the default) for none.
using ReplaceStepHook = void (*)(ReplaceStep step);
void SetReplaceStepHook(ReplaceStepHook hook);
