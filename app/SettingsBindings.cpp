#include "app/SettingsBindings.h"

#include "app/PlayerKeys.h"

#include <algorithm>
#include <cstddef>

namespace {

bool Holds(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// One action's game keys (or buttons) and the player's, into a binding map.
// `ownGame` tells whether a player's key is some action's game key (its own
// binding is then settled by that action).
template <typename IsGameKey>
void BindAction(std::map<int, std::vector<int>>& map, const std::vector<int>& game,
                const std::vector<int>& player, IsGameKey isGameKey)
{
    if (game.empty()) return;
    for (const int key : game) map[key] = Holds(player, key) ? std::vector<int>{key} : std::vector<int>{};
    for (const int key : player) {
        if (Holds(game, key)) continue;
        map[game.front()].push_back(key);
        // A key the player gave an action no longer reads as itself.
        if (!isGameKey(key)) map[key] = {};
    }
}

// Entries that read their own key change nothing: left out.
void DropSelfBindings(std::map<int, std::vector<int>>& map)
{
    std::erase_if(map, [](const auto& entry) { return entry.second == std::vector<int>{entry.first}; });
}

}  // namespace

InputBindings InputBindingsOf(const Settings& settings)
{
    static const Settings defaults;
    InputBindings bindings;
    bindings.withheldKeys = {settingsKey, timeAttackKey, muteKey};

    const auto isGameKey = [](int key) {
        return std::any_of(defaults.keys.begin(), defaults.keys.end(), [key](const auto& list) { return Holds(list, key); });
    };
    for (std::size_t action = 0; action < keyActionCount; ++action) {
        std::vector<int> player;
        for (const int key : settings.keys[action])
            if (!Holds(bindings.withheldKeys, key)) player.push_back(key);
        BindAction(bindings.keys, defaults.keys[action], player, isGameKey);
    }

    const auto isGameButton = [](int button) {
        return std::any_of(defaults.padButtons.begin(), defaults.padButtons.end(),
                           [button](const auto& list) { return Holds(list, button); });
    };
    for (std::size_t action = 0; action < padActionCount; ++action)
        BindAction(bindings.padButtons, defaults.padButtons[action], settings.padButtons[action], isGameButton);

    DropSelfBindings(bindings.keys);
    DropSelfBindings(bindings.padButtons);
    return bindings;
}
