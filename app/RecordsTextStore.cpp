/*
 * Keeps a run's records from overwriting a text that was not fully understood. Read turns the kept
 * text into records and leaves its verdict in standing; Write acts on that verdict, so it reads
 * first when nobody has. Depending on it, the old text is replaced, moved to a free name beside it
 * first, or left alone. How a text is reached is up to the derived class, through Load, Taken,
 * MoveTo and Keep.
 */
#include "app/RecordsTextStore.h"

#include "app/RecordsText.h"

namespace {

// How many names beside the text are tried for putting it aside.
constexpr int asideNames = 1000;

// Whole MiB, the rest cut by the integer division: 1572864 bytes read as "1 MiB".
std::string Megabytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

}  // namespace

RecordsTextStore::RecordsTextStore(std::string name, std::string what, std::string noun)
    : name(std::move(name)), what(std::move(what)), noun(std::move(noun))
{
}

Records RecordsTextStore::Read()
{
    std::string text;
    std::string reason;
    switch (Load(text, reason)) {
    case Found::Missing:
        standing = Standing::Writable;
        return {};
    case Found::Refused:
        Refuse("cannot use the " + what + " (" + reason + "); it is left as it is, and this run's records are not kept");
        return {};
    case Found::TooLarge:
        PutAsideFirst("the " + what + " is larger than " + Megabytes(RecordsText::maxBytes) + "; its records are not read");
        return {};
    case Found::Text:
        break;
    }

    RecordsReading reading = RecordsText::Parse(text);
    // front() on an empty list is undefined, so a reading without problems gives an empty string.
    const std::string first = reading.problems.empty() ? "" : reading.problems.front();
    switch (reading.state) {
    case RecordsReading::State::Read:
        standing = Standing::Writable;
        break;
    case RecordsReading::State::Partly: {
        // The first problem is already in the line, so a count of 3 adds " (and 2 more problems)"
        // and a count of 1 adds nothing. The count must be at least 1 here, as the unsigned result
        // would wrap below it.
        const std::size_t more = reading.problemCount - 1;
        const std::string others =
            more == 0 ? "" : " (and " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s") + ")";
        PutAsideFirst("the " + what + ", " + first + others + "; what could be read is kept");
        break;
    }
    case RecordsReading::State::Unreadable:
        PutAsideFirst("the " + what + " cannot be read (" + first + "); its records are not used");
        break;
    case RecordsReading::State::TooLarge:
        PutAsideFirst("the " + what + " is larger than " + Megabytes(RecordsText::maxBytes) + "; its records are not read");
        break;
    case RecordsReading::State::Newer:
        Refuse("the " + what + " is from a newer version of the game (velorin-records " +
               std::to_string(reading.version) + "); it is left as it is, and this run's records are not kept");
        break;
    }
    // A member of a local is not moved by a plain return; std::move spares the copy.
    return std::move(reading.records);
}

bool RecordsTextStore::Write(const Records& records)
{
    // Only the standing this leaves matters here; the records it returns are dropped.
    if (standing == Standing::Unknown) Read();
    if (standing == Standing::Never) {
        Say(refusal);
        return false;
    }
    // Checked before anything is moved, so records that cannot be written never cost the old text
    // its name.
    if (const std::string fault = RecordsText::Fault(records); !fault.empty()) {
        Say("the records are not written to the " + what + " (" + fault + "); what it holds stays");
        return false;
    }
    std::string movedTo;
    // When the move fails, standing is unchanged and the next write tries it again.
    if (standing == Standing::PutAsideFirst && !PutAside(movedTo)) return false;
    // The old text is out of the way by now. Should Keep fail below, a later write goes straight
    // to Keep instead of moving a second time.
    standing = Standing::Writable;

    std::string reason;
    if (!Keep(RecordsText::ToText(records), reason)) {
        Say("cannot write the " + what + " (" + reason + "); " +
            (movedTo.empty() ? "what it held stays" : "what it held is kept as " + movedTo));
        return false;
    }
    return true;
}

void RecordsTextStore::Refuse(const std::string& line)
{
    standing = Standing::Never;
    refusal = line;
    Say(line);
}

void RecordsTextStore::PutAsideFirst(const std::string& line)
{
    standing = Standing::PutAsideFirst;
    // Chosen already at reading so the line can tell the player the name; PutAside checks it
    // again, since it may be taken by then.
    asideName = FreeAsideName();
    if (asideName.empty()) {
        Say(line + "; the " + noun + " stays as it is until it is put aside, as " + name + ".unreadable and every " +
            name + ".unreadable-N up to " + std::to_string(asideNames) + " are taken");
        return;
    }
    Say(line + ", and the " + noun + " is put aside as " + asideName + " before the records are next written");
}

std::string RecordsTextStore::FreeAsideName()
{
    for (int n = 1; n <= asideNames; ++n) {
        const std::string aside = name + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
        if (!Taken(aside)) return aside;
    }
    return "";
}

bool RecordsTextStore::PutAside(std::string& movedTo)
{
    // Gone since it was read (another run put it aside): nothing is left to keep.
    if (!Taken(name)) return true;
    const std::string aside = !asideName.empty() && !Taken(asideName) ? asideName : FreeAsideName();
    const std::string kept = "; it is left as it is, and this run's records are not kept";
    if (aside.empty()) {
        Say("cannot put the " + what + " aside: " + name + ".unreadable and every " + name + ".unreadable-N up to " +
            std::to_string(asideNames) + " are taken" + kept);
        return false;
    }
    std::string reason;
    if (!MoveTo(aside, reason)) {
        Say("cannot put the " + what + " aside as " + aside + " (" + reason + ")" + kept);
        return false;
    }
    // Said only when the name differs from the one told at reading, or none was free then.
    if (aside != asideName) Say("the " + what + " is put aside as " + aside);
    movedTo = aside;
    return true;
}
