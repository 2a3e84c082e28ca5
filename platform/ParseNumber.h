// A whole number that fills the text exactly: no sign of trouble left over.
#pragma once

#include <charconv>
#include <string_view>

template <typename Number>
bool ParseNumber(std::string_view text, Number& value)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}
