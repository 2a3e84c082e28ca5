// Inputs the fuzz targets found to show a fault, kept as they were found in
// tests/fixtures/fuzz/: each is now refused with its one-line message. In the
// sanitizer lane an overflow on the way there fails the test too.
#include "platform/headless/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

struct Finding {
    const char* fixture;   // under tests/fixtures/fuzz/script/
    const char* message;
};

std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/fuzz/script/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ScriptFinding : public ::testing::TestWithParam<Finding> {};

TEST_P(ScriptFinding, IsRefusedWithOneLine)
{
    const Finding& f = GetParam();
    const std::string text = ReadFixture(f.fixture);
    ASSERT_FALSE(text.empty()) << f.fixture;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, error)) << f.fixture;
    EXPECT_EQ(error, f.message) << f.fixture;
}

// A frame number of 2^63 - 1 after an earlier rule overflowed the range's end
// while the rules were compiled.
const Finding scriptFindings[] = {
    {"frame-overflow-after-a-rule",
     "input script line 3: frame range '9223372036854775807' goes beyond the last frame 1000000000000"},
};

INSTANTIATE_TEST_SUITE_P(Fuzz, ScriptFinding, ::testing::ValuesIn(scriptFindings), [](const auto& info) {
    std::string name = info.param.fixture;
    std::erase(name, '-');
    return name;
});

}  // namespace
