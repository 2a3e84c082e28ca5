/*
 * Builds the numbered asset paths and joins them with the fixed names into one list, pictures
 * first and music last.
 */
#include "assets/AssetCatalogue.h"

std::string AssetCatalogue::Background(int number)
{
    return "BackGraphic/" + std::to_string(number) + ".jpg";
}

std::string AssetCatalogue::Music(int number)
{
    return "Sound/" + std::to_string(number) + ".mp3";
}

std::vector<std::string> AssetCatalogue::AllFiles()
{
    std::vector<std::string> files(Images.begin(), Images.end());
    files.push_back(Digits);
    files.insert(files.end(), Models.begin(), Models.end());
    files.insert(files.end(), Effects.begin(), Effects.end());
    // File numbers start at 1, not 0: nine backgrounds run from BackGraphic/1.jpg to
    // BackGraphic/9.jpg.
    for (int n = 1; n <= BackgroundCount; ++n) files.push_back(Background(n));
    for (int n = 1; n <= MusicCount; ++n) files.push_back(Music(n));
    return files;
}
