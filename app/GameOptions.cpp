/*
 * Turns the words after the program name into GameOptions, and holds the help and version texts.
 * Parse walks the words once: help and version flags stand alone, a name that takes a value is
 * read together with the word after it, and the first word that fits neither ends the parse with a
 * message in error. Check comes last, when it can see all the options together.
 */
#include "app/GameOptions.h"

#include "GameVersion.h"

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    GameOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // These flags do not end the parse, so a wrong word after --help is still refused.
        if (SharedOptions::IsHelp(name) || name == "--version") {
            (name == "--version" ? options.showVersion : options.help) = true;
            continue;
        }
        if (!SharedOptions::TakesValue(name)) {
            error = SharedOptions::Unknown(name);
            return std::nullopt;
        }
        // ValueAfter has to move i onto the value, or the loop would read it as the next option:
        // in "--seed 5", the 5 would be looked up as a name.
        const std::optional<std::string> value = SharedOptions::ValueAfter(arguments, i, error);
        if (!value || !options.Take(name, *value, error)) return std::nullopt;
    }
    if (!options.Check(error)) return std::nullopt;
    return options;
}

std::string GameOptions::Usage()
{
    // Neighbouring literals join into one string, so each line carries its own \n; the last has
    // one too, and a caller need add none.
    return "Usage: velorin [--help] [--version] [--seed N] [--lang ja|en] [--stages FILE]\n"
           "               [--record FILE | --replay FILE]\n"
           "Velorin, a 3D puzzle of thirty stages: draw a rail from your piece to the goal\n"
           "in one continuous stroke, then ride it past the obstacles.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "  --seed N       start the random generator from N (else from the clock)\n"
           "  --lang ja|en   the game's texts in Japanese or English (else the system's\n"
           "                 language: LC_ALL, LC_MESSAGES, LANG; Japanese for ja_*)\n"
           "  --stages FILE  play the stage pack in FILE instead of the thirty stages\n"
           "                 (a name with a '.' or a '/'; docs/stage-packs.md); its\n"
           "                 progress is kept apart\n"
           "  --record FILE  write the input of every frame to FILE, a record that\n"
           "                 velorin-sim --replay FILE plays again frame for frame\n"
           "  --replay FILE  play a record back in the window (Esc ends it)\n"
           "\n"
           "Controls:\n"
           "  arrow keys, number pad 2 4 6 8; left stick or cross   draw the rail\n"
           "  Enter; pad button 3 (A / cross) or Start             confirm, ride the rail\n"
           "  Up, Down; stick up, down                             choose in menus\n"
           "  Esc, Backspace; pad Back                             quit and save\n"
           "  F11, Alt+Enter                                       full screen\n"
           "\n"
           "Data: the first of these folders that holds the game's files:\n"
           "  $VELORIN_DATA_DIR, ./data, data/ beside the program,\n"
           "  ../share/velorin/data beside the program (an installed game).\n"
           "Save: StageData.dat stays in the working folder when the data is ./data;\n"
           "  otherwise it is kept in $XDG_DATA_HOME/velorin/ (~/.local/share/velorin/),\n"
           "  or in the working folder when neither $XDG_DATA_HOME nor $HOME is set.\n"
           "  A stage pack's progress is kept beside it as StageData-<hash>.dat.\n";
}

std::string GameOptions::VersionLine()
{
    // One side must be a std::string, since + cannot join two C strings.
    return std::string("Velorin ") + GameVersion;
}
