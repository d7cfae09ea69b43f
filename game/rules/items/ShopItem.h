#pragma once

class CardBase;

// One shop offer: the card, the wave its price is computed for, and whether it was
// bought in this rest phase.
class ShopItem {
public:
    ShopItem() = default;
    ShopItem(CardBase* card, int waveValue, bool isBought)
        : Card(card), WaveValue(waveValue), IsBought(isBought) {}

    CardBase* Card = nullptr;
    int WaveValue = 0;
    bool IsBought = false;
};
