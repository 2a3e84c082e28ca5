// How error messages quote what the user typed: at most 80 characters, in
// single quotes, with control characters and bytes above 126 escaped, so one
// message stays one printable line whatever the input holds.
#pragma once

#include <string>
#include <string_view>

std::string QuotedToken(std::string_view text);
