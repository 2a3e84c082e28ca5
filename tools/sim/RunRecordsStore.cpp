#include "tools/sim/RunRecordsStore.h"

#include "tools/sim/ForkedRun.h"

RunRecordsStore::RunRecordsStore(const std::string& path) : file(path) {}

Records RunRecordsStore::Read()
{
    Records records = file.Read();
    PassOnProblems();
    return records;
}

bool RunRecordsStore::Write(const Records& records)
{
    // A copy's records are what it tried out, not what the run played.
    if (ForkedRun::InCopy()) return true;
    const bool kept = file.Write(records);
    PassOnProblems();
    return kept;
}

void RunRecordsStore::PassOnProblems()
{
    for (const std::string& line : file.TakeProblems()) Say(line);
}
