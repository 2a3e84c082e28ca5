// Where the player's settings are kept between runs: a file beside the
// window's game (SettingsFile), the browser's local storage in the page. The
// settings screen and the program's start read and write through this.
// Problems are lines in plain words, each said once; the caller shows them.
#pragma once

#include "app/Settings.h"

#include <set>
#include <string>
#include <vector>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Puts the kept settings in settings (defaults for bad values and missing
    // names); nothing kept changes nothing. False when something stood in
    // the way of reading them; settings then stay as they were.
    virtual bool Read(Settings& settings) = 0;
    // Keeps settings; false when they could not be kept (nothing is lost:
    // what was kept before stays).
    virtual bool Write(const Settings& settings) = 0;
    // The lines not yet taken, each said once over the store's life.
    std::vector<std::string> TakeProblems()
    {
        std::vector<std::string> taken;
        taken.swap(problems);
        return taken;
    }

protected:
    // Puts the settings of a kept text in settings, each line it could not
    // take said as "<where>, <line>".
    void ReadText(std::string text, const std::string& where, Settings& settings);
    void Say(const std::string& line)
    {
        if (said.insert(line).second) problems.push_back(line);
    }

private:
    std::vector<std::string> problems;
    std::set<std::string> said;
};
