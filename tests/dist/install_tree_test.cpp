// cmake --install: any prefix, DESTDIR honoured, puts the game, its data as
// ../share/velorin/data beside bin/, the desktop entry, the hicolor icons, the
// metainfo, the man page and the license in place, and nothing else; the
// desktop entry and the metainfo pass their validators.
#include "assets/AssetCatalogue.h"
#include "dist/DistSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests only read the staged tree, so they can share it and run in any order.
class InstallTree : public ::testing::Test {
protected:
    // One install for the whole suite, under a prefix nobody would pick.
    static void SetUpTestSuite()
    {
        // The process id keeps test runs at the same time out of each other's tree.
        stage = fs::temp_directory_path() / ("velorin-install-" + std::to_string(getpid()));
        // Process ids are reused, so a run that was killed may have left a tree of this name; its
        // files would upset the checks for what must be absent.
        fs::remove_all(stage);
        // DESTDIR goes in front of the prefix, so the files land in stage/opt/velorin-any and the
        // real /opt is not touched.
        install = RunCommand("DESTDIR=" + Quoted(stage) + " " + Quoted(VELORIN_CMAKE) + " --install " +
                             Quoted(VELORIN_BUILD_DIR) + " --prefix /opt/velorin-any");
    }
    static void TearDownTestSuite() { fs::remove_all(stage); }

    // A fatal failure in SetUp keeps the test body from running, so after a failed install each
    // test reports the installer's output rather than a list of missing files.
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.output; }

    // Joins the stage and the prefix as DESTDIR does; it must follow the --prefix given in
    // SetUpTestSuite.
    static fs::path Prefix() { return stage / "opt" / "velorin-any"; }
    static fs::path Desktop() { return Prefix() / "share" / "applications" / (std::string(AppId) + ".desktop"); }
    static fs::path Metainfo() { return Prefix() / "share" / "metainfo" / (std::string(AppId) + ".metainfo.xml"); }

    static inline fs::path stage;
    static inline CommandResult install;
};

TEST_F(InstallTree, HoldsTheGameAndTheFilesADesktopLooksFor)
{
    const char* files[] = {
        "bin/velorin",
        "share/applications/org.velorin.Velorin.desktop",
        "share/metainfo/org.velorin.Velorin.metainfo.xml",
        "share/man/man6/velorin.6",
        "share/doc/velorin/copyright",
    };
    for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    EXPECT_NE(fs::status(Prefix() / "bin" / "velorin").permissions() & fs::perms::owner_exec, fs::perms::none);
    // Goes by the catalogue's own list, so a file added there is checked here without a change to
    // this test.
    for (const std::string& file : AssetCatalogue::AllFiles())
        EXPECT_TRUE(fs::is_regular_file(Prefix() / "share" / "velorin" / "data" / file)) << file;
    // The game alone: no simulator, tests, benchmarks or headers.
    std::vector<std::string> programs;
    for (const auto& entry : fs::directory_iterator(Prefix() / "bin")) programs.push_back(entry.path().filename());
    // Comparing the whole list makes one extra program fail. With a single name expected, the
    // unspecified order of directory_iterator does not matter.
    EXPECT_EQ(programs, std::vector<std::string>{"velorin"});
    EXPECT_FALSE(fs::exists(Prefix() / "include"));
    EXPECT_FALSE(fs::exists(Prefix() / "lib"));
    EXPECT_EQ(ReadFileText(Prefix() / "share" / "doc" / "velorin" / "copyright"),
              ReadFileText(fs::path(VELORIN_SOURCE_DIR) / "LICENSE"));
}

TEST_F(InstallTree, IconsStandInTheHicolorThemeAtTheirSizes)
{
    for (const int size : {48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = Prefix() / "share" / "icons" / "hicolor" / folder / "apps" / (std::string(AppId) + ".png");
        // PngSize gives (0, 0) for a missing file or one that is not a PNG, so this one comparison
        // covers presence, format and size; the 48 icon must be in 48x48/apps and measure (48,
        // 48).
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(InstallTree, DesktopEntryPassesDesktopFileValidate)
{
    const CommandResult check = RunCommand("desktop-file-validate " + Quoted(Desktop()));
    EXPECT_EQ(check.status, 0) << check.output;
    // The validator can print warnings and still exit with 0, so its silence is checked as well.
    EXPECT_EQ(check.output, "");
    const std::string entry = ReadFileText(Desktop());
    // The line end pins the whole value: Exec=velorin with an argument after it would not match.
    // Comment= has none, as only its presence counts.
    for (const char* line : {"Name=Velorin\n", "Exec=velorin\n", "Icon=org.velorin.Velorin\n",
                             "Categories=Game;LogicGame;\n", "Comment="})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

TEST_F(InstallTree, MetainfoPassesAppstreamValidation)
{
    // With --no-net the validator leaves web links unchecked, so the result does not depend on a
    // network.
    const CommandResult check = RunCommand("appstreamcli validate --no-net " + Quoted(Metainfo()));
    EXPECT_EQ(check.status, 0) << check.output;
    const std::string metainfo = ReadFileText(Metainfo());
    // The closing quote after the version keeps 1.2 from matching a release 1.2.1.
    for (const std::string& part : {"<release version=\"" + std::string(VELORIN_VERSION) + "\"",
                                   std::string("<project_license>MIT AND CC-BY-4.0</project_license>"),
                                   std::string("<caption>"), std::string("<content_rating type=\"oars-1.1\"/>"),
                                   std::string("<launchable type=\"desktop-id\">org.velorin.Velorin.desktop")})
        EXPECT_NE(metainfo.find(part), std::string::npos) << part;
}

TEST_F(InstallTree, ManPageFormatsWithoutWarnings)
{
    const fs::path page = Prefix() / "share" / "man" / "man6" / "velorin.6";
    if (RunCommand("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed";
    // -ww turns on all warnings and -z drops the formatted page, so whatever is left in the output
    // is a complaint.
    const CommandResult check = RunCommand("groff -man -ww -z " + Quoted(page));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");
    EXPECT_NE(ReadFileText(page).find("\"Velorin " + std::string(VELORIN_VERSION) + "\""), std::string::npos);
}

// The installed program runs from anywhere; --version opens no window.
TEST_F(InstallTree, InstalledGameTellsItsVersionFromAnotherFolder)
{
    const ScopedWorkDir elsewhere;
    const CommandResult run = RunCommand(Quoted(Prefix() / "bin" / "velorin") + " --version");
    EXPECT_EQ(run.status, 0);
    // RunCommand joins standard error to the output, so a stray message beside the version fails
    // this too.
    EXPECT_EQ(run.output, "Velorin " + std::string(VELORIN_VERSION) + "\n");
}

}  // namespace
