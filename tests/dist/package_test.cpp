// The .deb CPack makes: its fields, its Depends (runtime packages only, and
// every library the game links comes from one of them), its contents (the
// install tree under /usr), and its installation into a scratch root.
#include "dist/DistSupport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads one control field without its trailing line ends: "velorin\n" gives "velorin". Empty
// output stays empty, since npos + 1 wraps to 0, and a failed command gives an empty string as
// well.
std::string Field(const std::string& name)
{
    const CommandResult field = RunCommand("dpkg-deb --field " + Quoted(PackageFile()) + " " + name);
    return field.status == 0 ? field.output.substr(0, field.output.find_last_not_of('\n') + 1) : "";
}

// "a, b (>= 1) | c, d" gives {a, b, c, d}.
std::set<std::string> PackageNames(const std::string& depends)
{
    std::set<std::string> names;
    std::string name;
    bool inVersion = false;
    // The added comma closes the last name, which has no separator of its own.
    for (const char c : depends + ",") {
        if (c == '(') inVersion = true;
        if (c == ')') inVersion = false;
        // The closing bracket has already reset inVersion, so it needs its own test to stay out of
        // the name. In "b (>= 1) | c" only b is collected before the bar, which then stores it.
        if (inVersion || c == ' ' || c == ')') continue;
        if (c == ',' || c == '|') {
            // The check for an empty name drops what a doubled or trailing comma would add.
            if (!name.empty()) names.insert(name);
            name.clear();
        } else {
            name += c;
        }
    }
    return names;
}

// The Debian package that ships a library the program names in NEEDED.
std::string PackageOfLibrary(const std::string& soname)
{
    // A line of ldconfig -p starts with the soname and ends with the path after an arrow. The
    // x86-64 filter passes over libraries of other architectures, and exit keeps the first match.
    const CommandResult where = RunCommand("ldconfig -p | awk '$1 == \"" + soname + "\" && /x86-64/ {print $NF; exit}'");
    std::string path = where.output.substr(0, where.output.find('\n'));
    if (path.empty()) return "";
    // Debian 12 merges /lib into /usr/lib; dpkg knows each file by one of the two names.
    for (const std::string& candidate : {path, path.rfind("/usr", 0) == 0 ? path.substr(4) : "/usr" + path}) {
        // The path goes first as ldconfig gave it, then in its other form: /usr/lib/a.so is also
        // asked for as /lib/a.so, and /lib/a.so as /usr/lib/a.so.
        const CommandResult owner = RunCommand("dpkg -S " + Quoted(candidate));
        // dpkg answers "libgl1:amd64: /path", or several packages parted by commas; cutting at the
        // first of either leaves libgl1.
        if (owner.status == 0) return owner.output.substr(0, owner.output.find_first_of(":,"));
    }
    return "";
}

// Without dpkg-deb the tests are skipped, but with it a package that was not built is a failure.
class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (RunCommand("command -v dpkg-deb").status != 0) GTEST_SKIP() << "dpkg is not available";
        ASSERT_TRUE(fs::is_regular_file(PackageFile())) << PackageFile();
    }
};

TEST_F(Package, FieldsNameTheGameItsVersionAndArchitecture)
{
    EXPECT_EQ(PackageFile().filename(), "velorin_" + std::string(VELORIN_VERSION) + "_amd64.deb");
    EXPECT_EQ(Field("Package"), "velorin");
    EXPECT_EQ(Field("Version"), VELORIN_VERSION);
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_EQ(Field("Section"), "games");
    EXPECT_NE(Field("Maintainer"), "");
    EXPECT_NE(Field("Description"), "");
}

TEST_F(Package, DependsNamesRuntimePackagesOnly)
{
    // Alternatives count as names of their own here, so in "a | b" both a and b are in the set.
    const std::set<std::string> depends = PackageNames(Field("Depends"));
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0",
                               "libgl1", "libgl1-mesa-dri", "fonts-ipafont-gothic"})
        EXPECT_TRUE(depends.count(needed)) << needed;
    for (const std::string& name : depends) {
        EXPECT_EQ(name.find("-dev"), std::string::npos) << name;
        // These are searched for as parts of a name, so g++ also catches g++-12.
        for (const char* buildOnly : {"cmake", "g++", "gtest", "gmock", "benchmark", "xvfb", "pkg-config"})
            EXPECT_EQ(name.find(buildOnly), std::string::npos) << name;
    }
}

// Goes from the program's NEEDED entries to the installed file, then to the package that owns it,
// and looks for that package in Depends. The answers come from the machine the test runs on, so
// the libraries must be installed there through dpkg.
TEST_F(Package, EveryLibraryTheGameLinksComesFromADependency)
{
    const std::set<std::string> depends = PackageNames(Field("Depends"));
    const CommandResult needed =
        RunCommand("objdump -p " + Quoted(VELORIN_GAME) + " | awk '$1 == \"NEEDED\" {print $2}'");
    ASSERT_EQ(needed.status, 0) << needed.output;
    std::istringstream names(needed.output);
    int count = 0;
    for (std::string soname; names >> soname; ++count) {
        const std::string package = PackageOfLibrary(soname);
        ASSERT_NE(package, "") << soname << " belongs to no installed package";
        EXPECT_TRUE(depends.count(package)) << soname << " comes from " << package << ", which Depends lacks";
    }
    // An empty list would pass the loop without a single check, so a least number of libraries is
    // asked for.
    EXPECT_GE(count, 5);
}

TEST_F(Package, ContentsAreTheInstallTreeUnderUsr)
{
    const CommandResult contents = RunCommand("dpkg-deb --contents " + Quoted(PackageFile()));
    ASSERT_EQ(contents.status, 0) << contents.output;
    // The space before and the line end after make the match a whole path: ./usr/bin/velorin is
    // not satisfied by ./usr/bin/velorin-sim.
    for (const char* path : {"./usr/bin/velorin", "./usr/share/velorin/data/Title.png",
                             "./usr/share/velorin/data/BackGraphic/9.jpg", "./usr/share/velorin/data/Sound/4.mp3",
                             "./usr/share/applications/org.velorin.Velorin.desktop",
                             "./usr/share/metainfo/org.velorin.Velorin.metainfo.xml",
                             "./usr/share/icons/hicolor/256x256/apps/org.velorin.Velorin.png",
                             "./usr/share/man/man6/velorin.6", "./usr/share/doc/velorin/copyright"})
        EXPECT_NE(contents.output.find(std::string(" ") + path + "\n"), std::string::npos) << path;
    // These are looked for anywhere in the listing, so /lib/ catches a file at whatever depth
    // below such a folder.
    for (const char* absent : {"velorin-sim", "velorin_tests", "/include/", "/lib/"})
        EXPECT_EQ(contents.output.find(absent), std::string::npos) << absent;
}

// Installs nothing itself: the scratch root must have been filled from the package before this
// test runs.
TEST_F(Package, InstallsIntoAScratchRoot)
{
    const fs::path game = ScratchRoot() / "usr" / "bin" / "velorin";
    ASSERT_TRUE(fs::is_regular_file(game));
    EXPECT_TRUE(fs::is_regular_file(ScratchRoot() / "usr" / "share" / "velorin" / "data" / "Goal.mqo"));
    // --root makes dpkg read the package database inside the scratch root, so a velorin installed
    // on the machine itself does not count.
    const CommandResult status = RunCommand("dpkg --root=" + Quoted(ScratchRoot()) + " -s velorin");
    EXPECT_NE(status.output.find("Status: install ok installed"), std::string::npos) << status.output;
    const ScopedWorkDir elsewhere;
    const CommandResult version = RunCommand(Quoted(game) + " --version");
    EXPECT_EQ(version.output, "Velorin " + std::string(VELORIN_VERSION) + "\n");
}

}  // namespace
