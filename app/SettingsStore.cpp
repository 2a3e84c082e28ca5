/*
 * Replaces settings with what the kept text gives and passes each complaint, prefixed with where,
 * to Say.
 */
#include "app/SettingsStore.h"

#include "app/SettingsText.h"

void SettingsStore::ReadText(std::string text, const std::string& where, Settings& settings)
{
    std::vector<std::string> lines;
    settings = SettingsText(std::move(text)).Read(lines);
    for (const std::string& line : lines) Say(where + ", " + line);
}
