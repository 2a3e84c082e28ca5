/*
 * Reads the shared options into one struct and words the message for what is wrong. A program
 * steps onto a value with ValueAfter, hands it to Take with the option's name, and calls Check
 * once the walk is done, because a clash between two options shows only then. Failure is a false
 * or empty result with error set; success leaves error untouched.
 */
#include "app/SharedOptions.h"

#include "platform/ParseNumber.h"
#include "platform/SystemLanguage.h"
#include "platform/headless/QuotedToken.h"

namespace {

// A file option given a second time: the first file would be dropped without a word.
bool TakeFile(std::string& file, const std::string& value, const char* repeated, std::string& error)
{
    // Empty means not given yet, which holds as long as values come through ValueAfter, where
    // empty ones are refused.
    if (!file.empty()) {
        error = repeated;
        return false;
    }
    file = value;
    return true;
}

}  // namespace

bool SharedOptions::IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

bool SharedOptions::TakesValue(const std::string& name)
{
    // Keep this list in step with Take: a name added here without a branch there would be stored
    // as the replay file.
    return name == "--seed" || name == "--lang" || name == "--stages" || name == "--record" || name == "--replay";
}

bool SharedOptions::NamesAPackFile(const std::string& value)
{
    // "pack.txt" and "packs/one" count as files, "1-5" does not.
    return value.find_first_of("./") != std::string::npos;
}

std::string SharedOptions::Unknown(const std::string& argument)
{
    return "unknown argument " + QuotedToken(argument);
}

std::optional<std::string> SharedOptions::ValueAfter(const std::vector<std::string>& arguments, std::size_t& at,
                                                     std::string& error)
{
    // Bound before the index moves, so the messages still name the option rather than its value.
    const std::string& name = arguments[at];
    if (at + 1 >= arguments.size()) {
        error = "option " + name + " needs a value";
        return std::nullopt;
    }
    // An empty value would stand for no file at all, or quietly for the working folder.
    const std::string& value = arguments[++at];
    if (value.empty()) {
        error = "option " + name + " needs a value, not an empty one";
        return std::nullopt;
    }
    return value;
}

bool SharedOptions::Take(const std::string& name, const std::string& value, std::string& error)
{
    if (name == "--seed") {
        std::uint64_t number = 0;
        if (!ParseNumber(std::string_view(value), number)) {
            error = "--seed needs a non-negative integer, not " + QuotedToken(value);
            return false;
        }
        // Stored after the parse succeeded, so a bad value leaves an earlier seed in place.
        seed = number;
        return true;
    }
    if (name == "--lang") {
        language = LanguageNamed(value);
        if (!language) error = "--lang takes ja or en, not " + QuotedToken(value);
        return language.has_value();
    }
    if (name == "--stages") {
        if (!NamesAPackFile(value)) {
            error = "--stages needs a stage pack file, a name with a '.' or a '/', not " + QuotedToken(value);
            return false;
        }
        return TakeFile(stagesFile, value, "give one stage pack with --stages", error);
    }
    if (name == "--record") return TakeFile(recordFile, value, "give one record with --record", error);
    return TakeFile(replayFile, value, "give one record with --replay", error);
}

bool SharedOptions::Check(std::string& error) const
{
    if (!recordFile.empty() && !replayFile.empty()) {
        error = "--record and --replay do not go together";
        return false;
    }
    return true;
}
