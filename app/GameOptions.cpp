#include "app/GameOptions.h"

#include "GameVersion.h"

std::optional<GameOptions> GameOptions::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    GameOptions options;
    for (const std::string& name : arguments) {
        if (name == "--help" || name == "-h") {
            options.showHelp = true;
        } else if (name == "--version") {
            options.showVersion = true;
        } else {
            error = "unknown argument '" + name + "'";
            return std::nullopt;
        }
    }
    return options;
}

std::string GameOptions::Usage()
{
    return "Usage: velorin [--help] [--version]\n"
           "Velorin, a 3D puzzle of thirty stages: draw a rail from your piece to the goal\n"
           "in one continuous stroke, then ride it past the obstacles.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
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
           "  otherwise it is kept in $XDG_DATA_HOME/velorin/ (~/.local/share/velorin/).\n";
}

std::string GameOptions::VersionLine()
{
    return std::string("Velorin ") + GameVersion;
}
