// The player's settings in the page: their text is kept in the browser's
// local storage under "velorin-settings", read and written as the window's
// settings file is (SettingsText), comments and unknown names kept. A text
// larger than 64 KiB, or one that is not text, is said once and never
// written over; storage that is full or refuses keeps what it had. Every
// problem is a line in plain words, each said once; the caller prints them.
#pragma once

#include "app/SettingsStore.h"

#include <cstddef>
#include <string>
#include <vector>

class PageSettings : public SettingsStore {
public:
    static constexpr const char* storageKey = "velorin-settings";
    // Larger texts are not read.
    static constexpr std::size_t largestText = 64 * 1024;

    bool Read(Settings& settings) override;
    bool Write(const Settings& settings) override;

private:
    enum class Found { Text, Missing, Refused };
    // The kept text as it stands, or why it is refused (said).
    Found Load(std::string& text);

};
