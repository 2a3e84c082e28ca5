// The player's records in the page: their text is kept in the browser's
// local storage under "velorin-records/<file name>", the name the window's
// game gives its records file for the same stages (RecordsFile::FileNameFor),
// read no further than RecordsText::maxBytes. A text that cannot be read
// whole is put aside under "<key>.unreadable" (or -2, -3 ...) before the
// records are first written, as the window's game renames its file; storage
// that is full or refuses keeps what it had. Every problem is a line in plain
// words, each said once; the caller prints them.
#pragma once

#include "app/RecordsTextStore.h"

#include <string>

class PageRecords : public RecordsTextStore {
public:
    static constexpr const char* keyPrefix = "velorin-records/";

    // fileName: the records file's name for the stages played.
    explicit PageRecords(const std::string& fileName);

protected:
    Found Load(std::string& text, std::string& reason) override;
    bool Taken(const std::string& otherName) override;
    bool MoveTo(const std::string& otherName, std::string& reason) override;
    bool Keep(const std::string& text, std::string& reason) override;

private:
    std::string key;
};
