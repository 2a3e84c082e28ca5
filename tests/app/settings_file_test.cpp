// The player's settings file through the real reader and writer: files that
// are missing, empty, junk, a folder, too large, read-only, unreadable or a
// link to a progress file; values that are bad or give one key to two
// actions; comments and unknown names kept on write-back; and where the file
// lives. Each case runs in a fresh temporary folder; the real home is never
// touched.
#include "app/KeyNames.h"
#include "app/SettingsFile.h"
#include "core/GameState.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- files

std::string Lines(const std::vector<std::string>& lines)
{
    // Every line gets its own line end, so an empty list gives an empty text and matches a case
    // whose `said` is "".
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Replaces each occurrence of `what`. The search resumes after the text just put in, so a
// replacement that itself contains `what`, such as a path with FILE in it, is not replaced again.
// `what` must not be empty: it would match at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// What becomes of the file after the write.
enum class After {
    AsBefore,    // byte for byte (or still a folder)
    Exact,       // the text given
    ReadsBack,   // a fresh reader finds the settings written, and says nothing
};

// One row of the table: `make` sets the scene, ReadThenWrite reads and writes the file once, and
// the other fields say what must come of it. `make` is a plain function pointer, so the lambdas in
// the table cannot capture anything and get both paths as arguments.
struct FileCase {
    const char* name;
    // Puts the file (or what stands in its place) at `file`; save/ is the save folder.
    void (*make)(const fs::path& file, const fs::path& save);
    fs::perms mode;        // the file's, when not unknown; then run as a plain user, so it binds
    bool read;             // what Read and Write return
    bool written;
    const char* said;      // every line said over the read and the write; FILE is the file's path
    After after;
    const char* text = nullptr;   // for After::Exact
};

// Makes the parent folders first, because the test creates only data/ in its fresh folder. The
// Missing case does not call this, so there the write itself has to create config/velorin.
void Put(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    WriteFileText(file, text);
}

// The mode of a file left as it was made.
constexpr fs::perms keep = fs::perms::unknown;

// Mixes what a write must leave alone: CRLF line ends, spaces after a value, a name in capitals,
// an unknown name and a last line without a line end. In the expected text only 70 turns into 40;
// the last line gains a CRLF, and the names not yet present follow it with CRLF too. KEY_CONFIRM
// counts as key_confirm, so that name is not added again.
const char* const keptText =
    "# my settings\r\n"
    "music_volume=70   \r\n"
    "future_thing = 3\r\n"
    "\r\n"
    "KEY_CONFIRM = enter, space\r\n"
    "mute = yes\r\n"
    "# the end";

// Byte positions in the messages count from 0: "mute = on\n" is 10 bytes long, so the null after
// it is byte 10, and "language = " is 11 long, so \xE9 is byte 11. The junk text is built with its
// length of 14, since without it the string would stop at the null. Where both the read and the
// write fail, `said` still holds one line, because the same trouble is not said twice.
const FileCase fileCases[] = {
    {"Missing", [](const fs::path&, const fs::path&) {}, keep, true, true, "", After::ReadsBack},
    {"Empty", [](const fs::path& f, const fs::path&) { Put(f, ""); }, keep, true, true, "", After::ReadsBack},
    {"JunkBytes", [](const fs::path& f, const fs::path&) { Put(f, std::string("mute = on\n\0\x01\xFF\xFE", 14)); },
     keep, false, false, "cannot use the settings file FILE (it holds bytes that are not text, at byte 10); it is left as it is\n",
     After::AsBefore},
    {"NotUtf8", [](const fs::path& f, const fs::path&) { Put(f, "language = \xE9n\n"); }, keep, false, false,
     "cannot use the settings file FILE (it holds bytes that are not text, at byte 11); it is left as it is\n",
     After::AsBefore},
    {"Folder", [](const fs::path& f, const fs::path&) { fs::create_directories(f); }, keep, false, false,
     "cannot use the settings file FILE (it is a folder); it is left as it is\n", After::AsBefore},
    {"TenMegabytes", [](const fs::path& f, const fs::path&) { Put(f, std::string(10 << 20, '#')); }, keep, false, false,
     "cannot use the settings file FILE (it is larger than 64 KiB); it is left as it is\n", After::AsBefore},
    {"ReadOnly",
     [](const fs::path& f, const fs::path&) { Put(f, "mute = on\n"); }, fs::perms(0444), true, false, "cannot write the settings file FILE (Permission denied); it is left as it is\n", After::AsBefore},
    {"Unreadable",
     [](const fs::path& f, const fs::path&) { Put(f, "mute = on\n"); }, fs::perms::none, false, false, "cannot use the settings file FILE (Permission denied); it is left as it is\n", After::AsBefore},
    {"LinkToTheSave",
     [](const fs::path& f, const fs::path& save) {
         // The progress file has to hold something, so that a write going through the link would
         // show as a change of "2560".
         Put(save / ProgressFileName, "2560");
         // The link's own folder is needed before the link can be made; Put created only the save
         // folder.
         fs::create_directories(f.parent_path());
         fs::create_symlink(save / ProgressFileName, f);
     },
     keep, false, false,
     "cannot use the settings file FILE (it is the progress file the game saves to); it is left as it is\n",
     After::AsBefore},
    {"HardLinkToAPacksProgress",
     [](const fs::path& f, const fs::path& save) {
         // The target must exist before a hard link to it can be made. Unlike a symbolic link, a
         // hard link has no target path to follow, so the reader has to recognise the file itself
         // as the same one.
         Put(save / "StageData-0123abcd.dat", "512");
         fs::create_directories(f.parent_path());
         fs::create_hard_link(save / "StageData-0123abcd.dat", f);
     },
     keep, false, false,
     "cannot use the settings file FILE (it is a stage pack's progress file StageData-0123abcd.dat); it is left as it is\n",
     After::AsBefore},
    {"CommentsAndUnknownNamesKept", [](const fs::path& f, const fs::path&) { Put(f, keptText); }, keep, true, true,
     "settings file FILE, line 3: future_thing is no setting of this game; the line is kept as it is\n", After::Exact,
     "# my settings\r\n"
     "music_volume=40   \r\n"
     "future_thing = 3\r\n"
     "\r\n"
     "KEY_CONFIRM = enter, space\r\n"
     "mute = yes\r\n"
     "# the end\r\n"
     "effects_volume = 100\r\n"
     "full_screen = off\r\n"
     "key_up = Up, Num8\r\n"
     "key_down = Down, Num2\r\n"
     "key_left = Left, Num4\r\n"
     "key_right = Right, Num6\r\n"
     "key_quit = Escape, Backspace\r\n"
     "pad_confirm = 3, 8\r\n"
     "pad_quit = 7\r\n"
     "language = system\r\n"
     "pause_when_unfocused = on\r\n"
     "calm_effects = off\r\n"},
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as FileCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsFileCases : public ::testing::TestWithParam<FileCase> {};

// Reads the file, sets the music to 40 and writes it back.
TEST_P(SettingsFileCases, ReadThenWrite)
{
    const FileCase& c = GetParam();
    const ScopedWorkDir dir;
    // A child running as a plain user must be able to pass through this folder to reach the file.
    fs::permissions(dir.Path(), fs::perms::all);
    const fs::path save = dir.Path() / "save";
    const fs::path data = dir.Path() / "data";
    // save/ is not created here: only the two link cases make it, so the others run with a save
    // folder that does not exist.
    fs::create_directories(data);
    const fs::path file = dir.Path() / "config" / "velorin" / "settings";
    c.make(file, save);
    // Both facts are taken before the mode changes below, which could make the file unreadable
    // here too. A folder gives an empty `before`; a link is followed, so the link cases remember
    // the progress file's text.
    const bool folder = fs::is_directory(file);
    const std::string before = fs::is_regular_file(file) ? ReadFileText(file) : "";
    const bool plainUser = c.mode != fs::perms::unknown;
    if (plainUser) {
        // The folder is opened wide so that only the file's own mode stands in the way. Replacing
        // a file by renaming another over it needs permission on the folder, not on the file, and
        // ReadOnly expects the write to be refused even so.
        fs::permissions(file.parent_path(), fs::perms::all);
        fs::permissions(file, c.mode);
    }

    // The child's findings come back as text and are checked in the parent, where a failed
    // expectation counts for the test.
    const ChildOutcome outcome = RunInChild([&] {
        SettingsFile settings(file.string(), KeptFiles(save.string() + "/", data.string() + "/"));
        Settings read;
        const bool readOk = settings.Read(read);
        read.musicVolume = 40;
        // The write is tried even when the read failed: a file that could not be used must not be
        // overwritten with defaults either.
        const bool writeOk = settings.Write(read);
        // std::to_string turns a bool into 1 or 0, so the first line is "11" when both succeed,
        // "10" for ReadOnly and "00" for Unreadable.
        return std::to_string(readOk) + std::to_string(writeOk) + "\n" + Lines(settings.TakeProblems());
    }, plainUser);
    // Gives the owner access again, or the comparisons below could not read a file whose mode is
    // none.
    if (plainUser) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    const std::string expected = std::to_string(c.read) + std::to_string(c.written) + "\n" +
                                 Replaced(c.said, "FILE", file.string());
    EXPECT_EQ(outcome.report, expected) << c.name;
    switch (c.after) {
    case After::AsBefore:
        EXPECT_EQ(fs::is_directory(file), folder) << c.name;
        // Reads through a link, so in the link cases this also shows that the progress file behind
        // it is unchanged.
        EXPECT_EQ(ReadFileText(file), before) << c.name;
        break;
    case After::Exact:
        EXPECT_EQ(ReadFileText(file), c.text) << c.name;
        break;
    case After::ReadsBack: {
        // A new object knows nothing of the first read and write, so what it finds and says comes
        // from the file alone.
        SettingsFile again(file.string(), KeptFiles(save.string() + "/", data.string() + "/"));
        Settings read;
        Settings written;   // the defaults of a missing or empty file, with the music at 40
        written.musicVolume = 40;
        EXPECT_TRUE(again.Read(read)) << c.name;
        EXPECT_EQ(read, written) << c.name;
        EXPECT_EQ(again.TakeProblems(), std::vector<std::string>{}) << c.name;
        // Finding the text at position 0 with rfind tests that the file begins with it: a newly
        // written file starts with this heading comment.
        EXPECT_EQ(ReadFileText(file).rfind("# Velorin's settings", 0), 0u) << c.name;
        break;
    }
    }
    // Bears on LinkToTheSave, the one case that makes this file; in the others "2560" is compared
    // with itself.
    EXPECT_EQ(fs::exists(save / ProgressFileName) ? ReadFileText(save / ProgressFileName) : "2560", "2560") << c.name;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SettingsFiles, SettingsFileCases, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- values

struct ValueCase {
    const char* name;
    const char* text;
    void (*expect)(Settings& settings);   // from the defaults to what the text gives
    const char* said;                     // the lines after "settings file FILE, "
};

// Replaces the action's default keys rather than adding to them, and keeps the order given. Each
// name must be one that KeyOfName knows.
void Keys(Settings& s, KeyAction action, std::initializer_list<const char*> names)
{
    s.keys[static_cast<std::size_t>(action)].clear();
    for (const char* name : names) s.keys[static_cast<std::size_t>(action)].push_back(*KeyOfName(name));
}

const ValueCase valueCases[] = {
    {"EveryNameChanged",
     "music_volume = 0\neffects_volume = 70\nmute = on\nfull_screen = true\n"
     "key_up = W\nkey_down = s\nkey_left = A\nkey_right = D\nkey_confirm = Space, C\nkey_quit = Esc\n"
     "pad_confirm = 1\npad_quit = 2, 7\nlanguage = ja\npause_when_unfocused = off\ncalm_effects = yes\n",
     [](Settings& s) {
         // The text spells true in three ways, on, true and yes, and all must read alike.
         s.musicVolume = 0, s.effectsVolume = 70, s.mute = true, s.fullScreen = true;
         Keys(s, KeyAction::Up, {"W"}), Keys(s, KeyAction::Down, {"S"}), Keys(s, KeyAction::Left, {"A"});
         // Esc in the file and Escape here name the same key, just as the file's small s is the
         // key S.
         Keys(s, KeyAction::Right, {"D"}), Keys(s, KeyAction::Confirm, {"Space", "C"}), Keys(s, KeyAction::Quit, {"Escape"});
         // The confirm buttons come first, then the quit buttons.
         s.padButtons = {Settings::Bindings{1}, Settings::Bindings{2, 7}};
         s.language = Language::Japanese, s.pauseWhenUnfocused = false, s.calmEffects = true;
     },
     ""},
    {"EachKindOfBadValue",
     "music_volume = 55\neffects_volume = 120\nmute = maybe\nkey_up = Hyper\nkey_down =\n"
     "key_left = A, B, C, D, E\npad_quit = 30\nlanguage = fr\nthis line is nothing\n",
     [](Settings&) {},
     "line 1: music_volume = 55 is not a step of 10 (0, 10, 20 ... 100); using 100\n"
     "line 2: effects_volume = 120 is not a whole number from 0 to 100; using 100\n"
     "line 3: mute = maybe is neither on nor off; using off\n"
     "line 4: key_up = Hyper names no key that can be used (Hyper); using Up, Num8\n"
     "line 5: key_down has no value; using Down, Num2\n"
     "line 6: key_left = A, B, C, D, E names more than 4 of them; using Left, Num4\n"
     "line 7: pad_quit = 30 names no pad button that can be used (30); buttons are numbered 1 to 24; using 7\n"
     "line 8: language = fr is none of ja, en and system; using system\n"
     "line 9: \"this line is nothing\" is not `name = value`; it is kept as it is\n"},
    {"ALaterLineHolds", "music_volume = 20\nmusic_volume = 30\n", [](Settings& s) { s.musicVolume = 30; }, ""},
    {"ConfirmOnTheQuitKey", "key_confirm = Escape\n", [](Settings&) {},
     "line 1: key_confirm = Escape takes Escape, which key_quit has too; using Enter\n"},
    {"BothChangedTheLaterActionGivesWay", "key_quit = W\nkey_up = W\n", [](Settings& s) { Keys(s, KeyAction::Up, {"W"}); },
     "line 1: key_quit = W takes W, which key_up has too; using Escape, Backspace\n"},
    {"SwappedKeysAreNoClash", "key_confirm = Escape\nkey_quit = Enter\n",
     [](Settings& s) { Keys(s, KeyAction::Confirm, {"Escape"}), Keys(s, KeyAction::Quit, {"Enter"}); }, ""},
    {"PadConfirmOnBack", "pad_confirm = 7\n", [](Settings&) {},
     "line 1: pad_confirm = 7 takes button 7, which pad_quit has too; using 3, 8\n"},
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsValues : public ::testing::TestWithParam<ValueCase> {};

// Runs in this process without a child, since no case here depends on the file's mode. The text is
// read and compared with the defaults as changed by `expect`, then written back and read again by
// a second object.
TEST_P(SettingsValues, FallBackToTheDefaultWithALine)
{
    const ValueCase& c = GetParam();
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "settings";
    WriteFileText(file, c.text);
    SettingsFile settings(file.string(), KeptFiles((dir.Path() / "save/").string(), (dir.Path() / "data/").string()));
    Settings read;
    read.musicVolume = 60;   // not kept: a readable file gives every value
    EXPECT_TRUE(settings.Read(read)) << c.name;
    Settings expected;
    c.expect(expected);
    EXPECT_EQ(read, expected) << c.name;
    std::string said;
    for (const std::string& line : settings.TakeProblems())
        said += Replaced(line, "settings file " + file.string() + ", ", "") + "\n";
    EXPECT_EQ(said, c.said) << c.name;

    // Writing back what was read mends only the bad values.
    ASSERT_TRUE(settings.Write(read)) << c.name;
    SettingsFile again(file.string(), KeptFiles((dir.Path() / "save/").string(), (dir.Path() / "data/").string()));
    Settings reread;
    EXPECT_TRUE(again.Read(reread));
    EXPECT_EQ(reread, expected) << c.name;
    // After the write a bad value has been replaced and must not be reported again. A line that is
    // no setting is kept, so it is the one complaint allowed: in EachKindOfBadValue, "this line is
    // nothing".
    for (const std::string& line : again.TakeProblems())
        EXPECT_NE(line.find("is not `name = value`"), std::string::npos) << c.name << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(SettingsValues, SettingsValues, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that was good and is then not: the last good values stay, and a
// trouble is said once however often it comes back.
TEST(SettingsFileTrouble, KeepsTheLastGoodValuesAndSaysItOnce)
{
    const ScopedWorkDir dir;
    const fs::path file = dir.Path() / "settings";
    WriteFileText(file, "music_volume = 30\n");
    SettingsFile settings(file.string(), KeptFiles((dir.Path() / "save/").string(), (dir.Path() / "data/").string()));
    Settings read;
    ASSERT_TRUE(settings.Read(read));
    // The length is needed: without it the string would be empty, and an empty file is a good one
    // that gives the defaults.
    WriteFileText(file, std::string("\0", 1));
    EXPECT_FALSE(settings.Read(read));
    // The write must refuse as well, although an earlier read through the same object succeeded.
    EXPECT_FALSE(settings.Write(read));
    EXPECT_FALSE(settings.Read(read));
    // A failed read leaves the caller's settings as they were, so the 30 from the first file is
    // still there.
    EXPECT_EQ(read.musicVolume, 30);
    // Three calls failed on the same trouble, but it is listed once.
    EXPECT_EQ(settings.TakeProblems().size(), 1u);
}

// ---------------------------------------------------------------- where it lives

constexpr char separator = static_cast<char>(fs::path::preferred_separator);

// std::nullopt stands for a variable that is not set, which is distinct from one set to an empty
// text. An empty `expected` means there is no place for the file.
struct PlaceCase {
    const char* name;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::string> applicationData;
    std::string expected;
};

// applicationData wins over the other two when given, as the last case shows with all three set,
// and a separator at its end is not doubled. An xdgConfigHome that is empty or relative counts as
// unset, and the home folder's .config is used instead.
const PlaceCase placeCases[] = {
    {"XdgSet", "/x/config", "/home/p", std::nullopt, "/x/config/velorin/settings"},
    {"XdgUnset", std::nullopt, "/home/p", std::nullopt, "/home/p/.config/velorin/settings"},
    {"XdgEmpty", "", "/home/p", std::nullopt, "/home/p/.config/velorin/settings"},
    {"XdgRelativeIgnored", "config", "/home/p", std::nullopt, "/home/p/.config/velorin/settings"},
    {"NoHomeNoPlace", std::nullopt, std::nullopt, std::nullopt, ""},
    {"WindowsAppData", std::nullopt, std::nullopt, "C:\\Users\\p\\AppData\\Roaming",
     std::string("C:\\Users\\p\\AppData\\Roaming") + separator + "Velorin" + separator + "settings"},
    {"WindowsAppDataEndingInASeparator", "/x/config", "/home/p", std::string("D:\\Roaming") + separator,
     std::string("D:\\Roaming") + separator + "Velorin" + separator + "settings"},
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsLocation : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsLocation, Path)
{
    const PlaceCase& c = GetParam();
    // The three values are passed in rather than taken from the environment, so the result does
    // not depend on the machine, and the Windows cases can run anywhere with that system's own
    // separator.
    EXPECT_EQ(SettingsFile::PathFor({c.xdgConfigHome, c.home, c.applicationData}), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(SettingsPlaces, SettingsLocation, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no place at all, a write says why once and writes nothing.
TEST(SettingsLocationNone, WriteSaysSoOnce)
{
    // The empty path is what PathFor gives when there is no place.
    SettingsFile settings("", KeptFiles("", "data/"));
    Settings read;
    // Having no place is no trouble for a read; it is the write that fails and adds the line.
    EXPECT_TRUE(settings.Read(read));
    EXPECT_FALSE(settings.Write(read));
    EXPECT_FALSE(settings.Write(read));
    EXPECT_EQ(settings.TakeProblems().size(), 1u);
}

}  // namespace
