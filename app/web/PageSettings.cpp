/*
 * Reads and writes the player's settings as one text in the browser's storage. Read and Write both
 * go through Load, which sorts what is there into usable, missing or refused, and a refusal ends
 * either call with false. Write builds the new text from the one it has just loaded, as no copy is
 * held between calls.
 */
#include "app/web/PageSettings.h"

#include "app/SettingsText.h"
#include "platform/web/BrowserCalls.h"

#include <cstdlib>

namespace {

constexpr const char* keptWhere = "the settings kept in this browser";

// A text the page hands over in a block the caller frees; "" for none.
std::string TakeText(char* text)
{
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

}  // namespace

bool PageSettings::Read(Settings& settings)
{
    std::string text;
    const Found found = Load(text);
    if (found == Found::Refused) return false;
    // Nothing kept yet is no failure: settings stays as the caller passed it.
    if (found == Found::Missing) return true;
    ReadText(std::move(text), std::string(keptWhere), settings);
    return true;
}

bool PageSettings::Write(const Settings& settings)
{
    std::string text;
    const Found found = Load(text);
    if (found == Found::Refused) return false;
    const std::string written = SettingsText(text).Written(settings);
    // Found is tested as well as the text, since a missing text also leaves an empty string here
    // and must not pass for a kept one.
    if (found == Found::Text && written == text) return true;
    char* reason = nullptr;
    switch (velorin_storage_write_text(storageKey, written.c_str(), &reason)) {
    case PageStorageKept:
        return true;
    case PageStorageFull:
        Say("the browser did not keep the settings: its storage for this page is full; what it kept before stays");
        return false;
    default:
        Say("the browser did not keep the settings (" + TakeText(reason) + "); what it kept before stays");
        return false;
    }
}

// 1. No more than largestText bytes, measured by the page before it copies
// them.  2. Text, not stray bytes (a NUL included).
PageSettings::Found PageSettings::Load(std::string& text)
{
    int length = 0;
    int state = PageStorageNothing;
    char* reason = nullptr;
    char* bytes = velorin_storage_read_text(storageKey, static_cast<int>(largestText), &length, &state, &reason);
    const auto refuse = [&](const std::string& why) {
        Say("cannot use " + std::string(keptWhere) + " (" + why + "); they are left as they are");
        return Found::Refused;
    };
    if (state == PageStorageRefused) {
        Say("cannot read " + std::string(keptWhere) + ": the browser refused (" + TakeText(reason) +
            "); the game's own settings are used");
        return Found::Refused;
    }
    // The limit of 65536 bytes is shown as 64 KiB.
    if (state == PageStorageTooLarge) return refuse("they are larger than " + std::to_string(largestText / 1024) + " KiB");
    if (state != PageStorageText || !bytes) return Found::Missing;
    text.assign(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    // The check needs the whole text, so text is already filled when it refuses; callers must go
    // by the result.
    if (const std::string junk = SettingsText(text).Junk(); !junk.empty()) return refuse("the text " + junk);
    return Found::Text;
}
