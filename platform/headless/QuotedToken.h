// How error messages quote what the user typed: at most 80 characters, in
// single quotes, with control characters and bytes above 126 escaped, so one
// message stays one printable line whatever the input holds.
#pragma once

#include <string>
#include <string_view>

std::string QuotedToken(std::string_view text);

// A line of a message that quotes outside input as it is (a stage pack's
// words), made safe for a terminal: control characters (C0, DEL and C1) are
// written as \xNN, as QuotedToken writes them; other UTF-8 stays readable.
std::string PrintableLine(std::string_view text);
