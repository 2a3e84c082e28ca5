// A records store that keeps the records as one text (RecordsText) under a
// name: a file beside the save (RecordsFile), a key of the browser's storage
// (PageRecords). What both do with it:
// - A text that could not be read whole (no records text, some lines
//   refused, larger than RecordsText::maxBytes) is put aside under
//   "<name>.unreadable" (".unreadable-2", "-3" ... when that is taken) before
//   records are first written in its place, so nothing it held is lost; when
//   it cannot be put aside, nothing is written.
// - A newer game's text is never written over nor moved: this run's records
//   are not kept.
// - A text that is there but cannot be reached (no right to read it, a
//   folder in the file's place) is never written.
// Each problem is one line naming the text and why, said once. A text that
// appears between the read and the write (another run of the game made it)
// is written over.
#pragma once

#include "app/RecordsStore.h"

#include <string>

class RecordsTextStore : public RecordsStore {
public:
    Records Read() override;
    bool Write(const Records& records) override;

protected:
    // name: the text's own (a path, a storage key); what: how lines name it
    // ("records file /x/Records.txt"); noun: what it is ("file").
    RecordsTextStore(std::string name, std::string what, std::string noun);

    enum class Found { Text, Missing, TooLarge, Refused };
    // The kept text when it has at most RecordsText::maxBytes bytes, read no
    // further than a byte past them; Refused, with the reason, when it is
    // there but cannot be read.
    virtual Found Load(std::string& text, std::string& reason) = 0;
    // Whether anything is kept under a name (the text's own, or one beside it).
    virtual bool Taken(const std::string& otherName) = 0;
    // Moves the kept text to another name; false, with the reason, when it stays.
    virtual bool MoveTo(const std::string& otherName, std::string& reason) = 0;
    // Replaces the kept text with text, whole or not at all; false, with the
    // reason, when what was kept stays.
    virtual bool Keep(const std::string& text, std::string& reason) = 0;

private:
    enum class Standing {
        Unknown,         // not read yet
        Writable,        // missing, or read whole
        PutAsideFirst,   // read in part or not at all
        Never,           // a newer game's, or out of reach: refusal says so
    };

    void Refuse(const std::string& line);
    // The text is put aside before the next write: line says why.
    void PutAsideFirst(const std::string& line);
    // The first name beside the text's that nothing is kept under; "" when
    // every one tried is taken.
    std::string FreeAsideName();
    // Puts the text aside before a write; false, said, when it stays.
    bool PutAside(std::string& movedTo);

    std::string name;
    std::string what;
    std::string noun;
    Standing standing = Standing::Unknown;
    std::string refusal;     // the line of a text never written
    std::string asideName;   // where the text is to go, as said when it was read
};
