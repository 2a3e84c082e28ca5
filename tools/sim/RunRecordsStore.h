// The player's records file as the simulator keeps it: read as the game reads
// it, written by the run itself alone. The automatic player's copies of the
// game (forked, or started anew on Windows) play on from the run's state, so
// what they try out would be counted again and written over the run's
// records: in a copy, writing keeps nothing. Main thread only.
#pragma once

#include "app/RecordsFile.h"
#include "app/RecordsStore.h"

#include <string>

class RunRecordsStore : public RecordsStore {
public:
    // path: the records file, UTF-8 (RecordsFile::PathInPlay()).
    explicit RunRecordsStore(const std::string& path);

    Records Read() override;
    bool Write(const Records& records) override;

private:
    void PassOnProblems();

    RecordsFile file;
};
