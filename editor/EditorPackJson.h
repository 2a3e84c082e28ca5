// A stage pack read for the stage editor: the page's text goes through the
// game's own pack reader, and what it made (or why it refused the text) goes
// back to the editor as JSON:
//   {"ok":true,"name":..,"author":..,"stages":[{"hash":..,"obstacles":[{"pattern":"Grow","x":0,"y":0},..]},..],
//    "proofs":[{"stage":0,"hash":..,"record":..},..]}
//   {"ok":false,"problems":["line",..]}
#pragma once

#include <string>
#include <string_view>

class EditorPackJson {
public:
    static std::string Read(std::string_view text, const std::string& fileName);
    // The text as a JSON string, quotes included.
    static std::string Quoted(std::string_view text);
};
