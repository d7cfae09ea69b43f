#pragma once
#include <string_view>

class CardBase;
class RunData;

// What the player script makes of the cards the rest phase offers (the shop's weapons and
// items, the level-up cards, the box items), read off their texts as a player reads them:
// health, armour and damage first, then what speeds the weapons up or keeps the character
// alive, the rest little; a minus counts against the card. A weapon counts while it finds a
// free slot, or joins an owned copy as the next tier.
class OfferJudge {
public:
    // Below this an offer is not worth its price.
    static constexpr float WORTHWHILE = 1.0f;

    // The worth of one effect line: its key and its signed value. melee and ranged say
    // whether the run carries weapons of that kind (their damage bonuses count then).
    static float EffectWorth(std::string_view key, int value, bool melee, bool ranged);
    // The worth of a card for this run: an item's or a level-up card's effects summed, a
    // weapon's tier (0 for one that cannot be carried).
    static float Worth(const CardBase& card, const RunData& run);
};
