/*
 * Runs a table of cases through the static price functions of ItemService and compares the
 * whole-number results. Each row resets the local participant, writes its rules into the effects
 * table, sets the game wave and calls the function it names. The functions receive no participant,
 * so rules and wave reach them through shared run state and must be set before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/items/ItemService.h"
#include "tests/game/rules/RunFixture.h"

// Prices, rerolls and recycling, each row on a fresh table with the named price rules.
TEST_F(RunFixture, PricesRerollsAndRecyclingValues) {
    enum class Fn { Value, Reroll, Recycle };
    struct Rule {
        EffectKey key;
        int value;
    };
    struct Row {
        const char* what;
        Fn fn;
        int wave;
        int base; // base price, or the previous reroll price
        bool weapon;
        bool affected;
        std::vector<Rule> rules;
        int gameWave;
        int expected;
    };
    using K = EffectKey;
    // Expected values fit base + wave + base x wave x rate. At rate 0.1 that is 20 + 5 + 10 = 35;
    // inflation 10 makes the rate 0.2 and gives 45, and 0.16 at wave 25 gives 20 + 25 + 80 = 125.
    // The weapon rule scales the base first (24 + 5 + 12 = 41), the item rule the finished sum
    // (31.5, cut to 31).
    const std::vector<Row> rows = {
        {"base 20 at wave 5", Fn::Value, 5, 20, false, true, {}, 4, 35},
        {"items price -10", Fn::Value, 5, 20, false, true, {{K::items_price, -10}}, 4, 31},
        {"weapons price 20", Fn::Value, 5, 20, true, true, {{K::weapons_price, 20}}, 4, 41},
        {"weapons price leaves items", Fn::Value, 5, 20, false, true, {{K::weapons_price, 20}}, 4, 35},
        {"endless factor 0.3 at wave 25", Fn::Value, 25, 20, false, true, {}, 24, 125},
        {"base 0 at wave 1", Fn::Value, 1, 0, false, true, {}, 0, 1},
        {"inflation 10", Fn::Value, 5, 20, false, true, {{K::inflation, 10}}, 4, 45},
        {"items price -100 is never below 1", Fn::Value, 9, 50, true, true, {{K::items_price, -100}}, 8, 1},
        {"unaffected ignores every rule",
         Fn::Value,
         25,
         20,
         true,
         false,
         {{K::items_price, -50}, {K::weapons_price, 50}, {K::inflation, 30}},
         24,
         95},
        {"reroll 1 after 1: step raised to 1", Fn::Reroll, 1, 1, false, false, {}, 0, 2},
        {"reroll wave 1 chain", Fn::Reroll, 1, 2, false, false, {}, 0, 3},
        {"reroll wave 5 first", Fn::Reroll, 5, 5, false, false, {}, 4, 7},
        {"reroll wave 5 second", Fn::Reroll, 5, 7, false, false, {}, 4, 9},
        {"reroll wave 5 fourth", Fn::Reroll, 5, 11, false, false, {}, 4, 13},
        {"reroll wave 25 first", Fn::Reroll, 25, 25, false, false, {}, 24, 41},
        {"reroll wave 25 second", Fn::Reroll, 25, 41, false, false, {}, 24, 57},
        {"recycle a card priced 35", Fn::Recycle, 5, 20, false, true, {}, 4, 3},
        {"recycling gains -20", Fn::Recycle, 5, 20, false, true, {{K::recycling_gains, -20}}, 4, 1},
        {"recycling gains -30 floors at 0.01",
         Fn::Recycle,
         5,
         20,
         false,
         true,
         {{K::recycling_gains, -30}},
         4,
         1},
        {"recycling gains +50 capped at 0.1",
         Fn::Recycle,
         5,
         20,
         false,
         true,
         {{K::recycling_gains, 50}},
         4,
         3},
        {"recycling gains -18 (fraction 0.07)",
         Fn::Recycle,
         9,
         60,
         false,
         true,
         {{K::recycling_gains, -18}},
         8,
         8},
        {"recycle cheap card still 1", Fn::Recycle, 1, 0, false, true, {}, 0, 1},
        {"recycle a weapon with its price rule",
         Fn::Recycle,
         10,
         50,
         true,
         true,
         {{K::weapons_price, 100}},
         9,
         21},
        // Past the run's last wave the rules and the endless factor no longer apply: 200, not 400.
        {"recycle in endless play", Fn::Recycle, 25, 50, true, true, {{K::weapons_price, 50}}, 24, 20},
        {"recycle on the last wave", Fn::Recycle, 20, 50, true, true, {{K::weapons_price, 50}}, 19, 24},
    };
    for (const Row& row : rows) {
        Local->Reset(false);
        for (const Rule& rule : row.rules)
            ASSERT_TRUE(Local->Effects.SetInt(rule.key, rule.value));
        // GameWave counts from 0, so each row holds one less than the wave it passes as an
        // argument.
        RunData::GameWave = row.gameWave;
        int got = 0;
        switch (row.fn) {
        case Fn::Value:
            got = ItemService::GetValue(row.wave, row.base, row.affected, row.weapon);
            break;
        case Fn::Reroll:
            // Here base is the previous price. The step depends on the wave, not on that price:
            // half the wave, cut to a whole number and at least 1. Wave 25 adds the endless
            // factor, 12.5 x 1.3 = 16.25, hence 25, 41, 57.
            got = ItemService::GetRerollPrice(row.wave, row.base);
            break;
        case Fn::Recycle:
            // The two flags stand in the opposite order from GetValue, and the compiler accepts
            // either. The share is 0.25 plus the gains rule in hundredths, held between 0.01 and
            // 0.1: -18 gives 0.07, and 123 x 0.07 = 8.61 pays 8. The payout is at least 1.
            got = ItemService::GetRecyclingValue(row.wave, row.base, row.weapon, row.affected);
            break;
        }
        EXPECT_EQ(got, row.expected) << row.what;
    }
}
