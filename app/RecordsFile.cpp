/*
 * Gives RecordsTextStore the file operations it needs: loading the text under a size limit,
 * looking whether a name is in use, renaming the file and replacing its contents. The path is
 * fixed at construction; PathInPlay puts one together from the save folder and the pack in play.
 * Outcomes go back as return values, with a reason text where there is one to tell.
 */
#include "app/RecordsFile.h"

#include "app/RecordsText.h"
#include "core/GameState.h"
#include "platform/ProcessEnvironment.h"
#include "platform/platform.h"
#include "play/StagePack.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string RecordsFile::FileNameFor(const StagePack* pack)
{
    return pack ? "Records-" + pack->ContentHash() + ".txt" : "Records.txt";
}

std::string RecordsFile::FileNameInPlay()
{
    return FileNameFor(Game.Pack.get());
}

std::string RecordsFile::PathInPlay()
{
    return Game.SaveFolder + FileNameInPlay();
}

// The base class is initialised before the member, so it reads the parameter before the move
// empties it.
RecordsFile::RecordsFile(std::string path)
    : RecordsTextStore(path, "records file " + path, "file"), path(std::move(path))
{
}

RecordsFile::Found RecordsFile::Load(std::string& text, std::string& reason)
{
    // The platform's reading takes a folder for nothing there; it is no place to write either.
    std::error_code error;
    if (fs::is_directory(PathOfUtf8(path), error)) {
        reason = "it is a folder";
        return Found::Refused;
    }
    text.clear();
    bool tooLarge = false;
    const FileRead read = ReadFilePieces(path, [&](std::string_view piece) {
        // At most room bytes are appended, so text never passes maxBytes and this subtraction
        // cannot wrap. With 10 bytes of room, a piece of 10 fits, while one of 11 sets tooLarge
        // and returns false to end the reading.
        const std::size_t room = RecordsText::maxBytes - text.size();
        text.append(piece.substr(0, room));
        tooLarge = piece.size() > room;
        return !tooLarge;
    }, reason);
    if (read == FileRead::Missing) return Found::Missing;
    if (read == FileRead::Unreadable) return Found::Refused;
    if (tooLarge) {
        text.clear();
        return Found::TooLarge;
    }
    return Found::Text;
}

bool RecordsFile::Taken(const std::string& otherName)
{
    std::error_code error;
    // The link itself is looked at, not its target, so a link that leads nowhere still counts as
    // taken.
    const fs::file_status status = fs::symlink_status(PathOfUtf8(otherName), error);
    // A name that cannot even be looked at counts as taken.
    return fs::exists(status) || (error && status.type() != fs::file_type::not_found);
}

bool RecordsFile::MoveTo(const std::string& otherName, std::string& reason)
{
    std::error_code error;
    fs::rename(PathOfUtf8(path), PathOfUtf8(otherName), error);
    if (error) reason = error.message();
    return !error;
}

bool RecordsFile::Keep(const std::string& text, std::string& reason)
{
    // The save folder is made on the first write, as for the progress file.
    const std::string folder = Utf8OfPath(PathOfUtf8(path).parent_path());
    std::string folderReason;
    if (!folder.empty() && !MakeFolders(folder, folderReason)) {
        reason = "cannot make the folder " + folder + ": " + folderReason;
        return false;
    }
    return ReplaceFileContents(path, text, reason);
}
