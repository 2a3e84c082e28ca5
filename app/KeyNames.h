// The keyboard keys a player may bind, by the names the settings file gives
// them ("Up", "Enter", "Escape", "A" .. "Z", "0" .. "9", "Num8", "F1", ...)
// and the scan codes the game reads them by. Names are matched without regard
// to case; "Esc" is taken for Escape. Keys the system keeps for itself (Caps
// Lock, Num Lock, the Windows keys, the input-method keys) are not offered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The scan code of a key's name; nothing for a name of no key a player may bind.
std::optional<int> KeyOfName(std::string_view name);

// The name the settings file writes for a scan code; "" for a key not offered.
std::string NameOfKey(int key);
