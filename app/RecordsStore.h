// Where the player's records are kept between runs: a file beside the save in
// the window's game and the simulator (RecordsFile), the browser's local
// storage in the page (PageRecords). One store holds the records of one set of
// stages (the game's thirty, or a pack's). Problems are lines in plain words,
// each said once; the caller shows them.
#pragma once

#include "app/Records.h"

#include <set>
#include <string>
#include <vector>

class RecordsStore {
public:
    virtual ~RecordsStore() = default;

    // The records kept, or empty records when there are none. What could not
    // be read is said, and what could be read is kept.
    virtual Records Read() = 0;
    // Keeps records; false when they could not be kept (what was kept before
    // stays, and a kept text that could not be read is put aside first, never
    // written over).
    virtual bool Write(const Records& records) = 0;

    // The lines not yet taken, each said once over the store's life.
    std::vector<std::string> TakeProblems()
    {
        std::vector<std::string> taken;
        taken.swap(problems);
        return taken;
    }

protected:
    void Say(const std::string& line)
    {
        if (said.insert(line).second) problems.push_back(line);
    }

private:
    std::vector<std::string> problems;
    std::set<std::string> said;
};
