#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/frame/ClientMsgListener.h"

namespace zv {
class Text;
}
class CardBase;

// What the character and the weapon rosters share: the typed-in info text, the diamond price
// of a level and the purchase of a card's next level.
class CardRoster {
public:
    static constexpr int MAX_LEVEL = 10;
    static constexpr float TYPE_SECONDS = 1.0f;
    static constexpr float TOAST_SECONDS = 3.0f;

    // Stops the running reveal, empties the text and types the new one in (rich text whole).
    static void TypeIn(zv::Text* text, const std::string& value);
    // The diamond price of raising level lv to lv + 1; 0 at the top.
    static int PriceAt(const std::vector<int>& costs, int lv);
    // Buys the card's next level at the price in `costs`. At the top level, or without the
    // diamonds, a toast says so and nothing changes; once paid the level is stored, `bought`
    // runs (the panel shows the new level) and `upgraded` goes out with the card's name.
    static void BuyNextLevel(const CardBase& card, const std::vector<int>& costs, ClientListenerType upgraded,
                             const std::function<void()>& bought);
};
