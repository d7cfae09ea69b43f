/*
 * Loads a graph of linked objects from one JSON document, writes it back, and checks that shared
 * and forward references become pointers to the same objects. Each sample type describes its
 * stored members once through a GraphReader, and that description serves both LoadGraph and
 * WriteGraph. Objects belong to owned lists, and references are stored as paths such as
 * "@Effects/0" that resolve to plain pointers. The class of an effect comes from a "$kind" name
 * looked up in a static KindRegistry, so the kinds must be registered before loading. Problems are
 * gathered in a GraphReport and logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/GraphReader.h"
#include "engine/content/KindRegistry.h"
#include "engine/core/Log.h"

using namespace zv;

namespace {

const std::filesystem::path FIXTURES = std::filesystem::path(ZV_SOURCE_DIR) / "tests" / "fixtures" / "graph";

// Binary mode keeps the bytes unchanged. A fixture that cannot be opened yields an empty string,
// which the loader then reports as an unexpected end of text.
std::string ReadFixture(const char* name) {
    std::ifstream in(FIXTURES / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

enum class Tone : int { Calm = 0, Loud = 1 };

struct Card;

// The virtual destructor lets a unique_ptr to this base delete a derived effect correctly, and it
// makes the type polymorphic, which the dynamic_cast and typeid checks below need.
struct Effect {
    virtual ~Effect() = default;
    std::string Key;
    int value = 0;
    Tone Mood = Tone::Calm;
};
struct StatEffect : Effect {
    int Bonus = 0;
};
struct ItemEffect : Effect {
    // Not owned: the card lives in Catalogue::Cards, and this pointer is filled in from a
    // reference path.
    Card* Item = nullptr;
};

void Describe(GraphReader& r, Effect& e) {
    r.Field("Key", e.Key);
    r.Field("value", e.value);
    // The stored key differs from the member here: `Mood` is read and written as "Tone".
    r.Field("Tone", e.Mood);
}
void Describe(GraphReader& r, StatEffect& e) {
    // The cast picks the overload for the base. Without it the call would choose this same
    // function again and recurse without end.
    Describe(r, static_cast<Effect&>(e));
    r.Field("Bonus", e.Bonus);
}
void Describe(GraphReader& r, ItemEffect& e) {
    Describe(r, static_cast<Effect&>(e));
    r.Ref("Item", e.Item);
}

// Upgrades are held by value inside a card and describe themselves with a member function, while
// the effects use free overloads; the graph code accepts both forms.
struct Upgrade {
    int Level = 0;
    std::vector<Effect*> Effects;
    void Describe(GraphReader& r) {
        r.Field("Level", Level);
        // RefList stores paths to effects owned elsewhere, so an upgrade and a card can name the
        // same effect without copying it.
        r.RefList("Effects", Effects);
    }
};

// The unusual defaults, such as 9,9 and "unnamed", make it visible in the fault test that a bad
// value left the field alone.
struct Card {
    int ID = -1;
    int CardNumber = 0;
    std::string ItemName = "unnamed";
    std::vector<Effect*> Effects;
    // Points into the same vector that holds this card, so growing or reordering Catalogue::Cards
    // after a load would leave it dangling.
    Card* HigherLevelCard = nullptr;
    Effect* Favourite = nullptr;     // typed by the base, pointing into a list of StatEffect
    StatEffect* Strongest = nullptr; // typed by a kind, pointing into a list of Effect
    Vec2 Offset{9, 9};
    Color Tint = Color::Black();
    std::vector<std::string> Tags{"default"};
    std::vector<int> Levels{0};
    std::vector<Upgrade> Upgrades;
    // Owned by the card itself, which makes Card movable but not copyable. These effects get paths
    // below the card, for example "@Cards/1/Extras/0".
    std::vector<std::unique_ptr<Effect>> Extras;

    void Describe(GraphReader& r) {
        // The ID is not stored in the document; it is the card's position in its array. It is set
        // only while loading, so writing leaves the record as it is.
        if (r.IsLoading()) ID = r.ElementIndex();
        r.Field("CardNumber", CardNumber);
        r.Field("ItemName", ItemName);
        r.RefList("Effects", Effects);
        r.Ref("HigherLevelCard", HigherLevelCard);
        r.Ref("Favourite", Favourite);
        r.Ref("Strongest", Strongest);
        r.Field("Offset", Offset);
        r.Field("Tint", Tint);
        r.Field("Tags", Tags);
        r.Field("Levels", Levels);
        r.Field("Upgrades", Upgrades);
        r.Owned("Extras", Extras);
    }
};

struct Stats {
    int Health = 3;
    int Speed = 250;
    void Describe(GraphReader& r) {
        r.Field("Health", Health);
        r.Field("Speed", Speed);
    }
};

// The owner of the whole graph. Its Owned and OwnedArray members hold the objects, and the plain
// pointers refer to them, so those pointers are valid only as long as the catalogue and its lists
// stay unchanged.
struct Catalogue {
    std::vector<std::unique_ptr<Effect>> Effects;
    std::vector<std::unique_ptr<StatEffect>> Specials;
    std::vector<Card> Cards;
    std::unique_ptr<Stats> PlayerStats;
    Stats* PlayerStatsRef = nullptr;
    std::vector<Card*> FirstCards;
    Effect* Nested = nullptr;

    void Describe(GraphReader& r) {
        r.Owned("Effects", Effects);
        r.Owned("Specials", Specials);
        // Cards are stored by value, so a broken entry cannot become a null slot as in `Effects`;
        // it becomes a card with defaults, and later indexes still match.
        r.OwnedArray("Cards", Cards);
        r.Owned("PlayerStats", PlayerStats);
        r.Ref("PlayerStatsRef", PlayerStatsRef);
        r.RefList("FirstCards", FirstCards);
        // An effect inside a card can be referenced from the top level, since the path leads
        // through the array that owns it.
        r.Ref("Nested", Nested);
    }
};

// The registry is static and outlives a single test, so it is cleared both before registering and
// after the test; otherwise names could leak from one test into the next.
class ObjectGraph : public ::testing::Test {
protected:
    void SetUp() override {
        KindRegistry<Effect>::Clear();
        KindRegistry<Effect>::Register<StatEffect>("StatEffect");
        KindRegistry<Effect>::Register<ItemEffect>("ItemEffect");
        // The base is registered under a name of its own, which is what WriteGraph later puts in
        // "$kind" for a plain Effect.
        KindRegistry<Effect>::Register<Effect>("Effect");
    }
    void TearDown() override { KindRegistry<Effect>::Clear(); }
};

TEST_F(ObjectGraph, SharedReferencesKindsAndForwardReferencesResolve) {
    Log::Capture log;
    Catalogue c;
    const GraphReport report = LoadGraph(ReadFixture("catalogue.json"), "Singletons/Catalogue", c);
    // Fatal on purpose: the checks below dereference what was loaded, and the report text says why
    // it failed.
    ASSERT_TRUE(report.Ok()) << report.Text();
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_EQ(c.Effects.size(), 3u);
    auto* stat = dynamic_cast<StatEffect*>(c.Effects[0].get());
    auto* item = dynamic_cast<ItemEffect*>(c.Effects[1].get());
    ASSERT_NE(stat, nullptr);
    ASSERT_NE(item, nullptr);
    const Effect& third = *c.Effects[2];
    EXPECT_EQ(typeid(third), typeid(Effect)); // no "$kind": the base itself
    EXPECT_EQ(stat->Bonus, 2);
    EXPECT_EQ(c.Effects[2]->value, -3);
    EXPECT_EQ(c.Effects[2]->Mood, Tone::Loud);

    ASSERT_EQ(c.Cards.size(), 3u);
    // One effect object behind every reference to it, across cards and nested records.
    EXPECT_EQ(c.Cards[0].Effects, (std::vector<Effect*>{stat, c.Effects[2].get()}));
    // These comparisons are between addresses, not contents, so a loader that made an equal copy
    // for each reference would fail here.
    EXPECT_EQ(c.Cards[1].Effects, (std::vector<Effect*>{stat}));
    ASSERT_EQ(c.Cards[0].Upgrades.size(), 2u);
    EXPECT_EQ(c.Cards[0].Upgrades[0].Effects, (std::vector<Effect*>{stat}));
    // One reference list can draw on different owners: the first entry comes from `Specials`, the
    // second from `Effects`.
    EXPECT_EQ(c.Cards[0].Upgrades[1].Effects, (std::vector<Effect*>{c.Specials[0].get(), item}));
    EXPECT_EQ(c.Cards[0].Upgrades[1].Level, 2);

    // An effect pointing at a card of a later array, cards pointing into their own array.
    EXPECT_EQ(item->Item, &c.Cards[2]);
    // The three cards form a chain, 0 to 1 to 2, and the last has no successor. Cards 0 and 1
    // point ahead to elements that come later in the same array.
    EXPECT_EQ(c.Cards[0].HigherLevelCard, &c.Cards[1]);
    EXPECT_EQ(c.Cards[1].HigherLevelCard, &c.Cards[2]);
    EXPECT_EQ(c.Cards[2].HigherLevelCard, nullptr);
    // Through a base and through a kind.
    EXPECT_EQ(c.Cards[2].Favourite, c.Specials[0].get());
    // `Strongest` is declared as a StatEffect, but the object sits in a list of Effect. The
    // reference fits because of what the object really is, not because of the list's element type.
    EXPECT_EQ(c.Cards[2].Strongest, stat);

    // A reference can also name a single owned object, not just an element of a list.
    EXPECT_EQ(c.PlayerStatsRef, c.PlayerStats.get());
    ASSERT_NE(c.PlayerStats, nullptr);
    EXPECT_EQ(c.PlayerStats->Health, 10);
    EXPECT_EQ(c.FirstCards, (std::vector<Card*>{&c.Cards[0], &c.Cards[2]}));
    // An array owned inside an element of another has its own path.
    ASSERT_EQ(c.Cards[1].Extras.size(), 1u);
    EXPECT_EQ(c.Nested, c.Cards[1].Extras[0].get());
    // The reference form of dynamic_cast throws if the type is wrong, so this line also checks the
    // kind of the nested effect.
    EXPECT_EQ(dynamic_cast<StatEffect&>(*c.Nested).Bonus, 4);

    const Card& blade = c.Cards[0];
    EXPECT_EQ(blade.ID, 0);
    // Equal to the position in the array, as ElementIndex gave it during the load.
    EXPECT_EQ(c.Cards[2].ID, 2);
    EXPECT_EQ(blade.Offset, (Vec2{1.5f, -2}));
    EXPECT_EQ(blade.Tint, (Color{1, 0.5f, 0.25f, 1})); // alpha defaults to opaque
    EXPECT_EQ(blade.Tags, (std::vector<std::string>{"melee", "blade"}));
    EXPECT_EQ(blade.Levels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.Cards[1].Tags, (std::vector<std::string>{"default"})); // absent: default kept
}

TEST_F(ObjectGraph, FaultsAreLoggedOnceEachAndKeepPositionsAndDefaults) {
    Log::Capture log;
    Catalogue c;
    const GraphReport report = LoadGraph(ReadFixture("faults.json"), "Singletons/Faults", c);

    // Positions are kept: the unknown kind, the number and the null stay empty slots, and
    // the entry after them is still reached by its index.
    ASSERT_EQ(c.Effects.size(), 5u);
    EXPECT_EQ(c.Effects[1], nullptr);
    EXPECT_EQ(c.Effects[3], nullptr);
    EXPECT_EQ(c.Effects[4], nullptr);
    ASSERT_NE(c.Effects[2], nullptr);
    EXPECT_EQ(c.Effects[2]->Key, "third");
    EXPECT_EQ(c.Effects[0]->value, 0);                           // "five" kept the default
    EXPECT_EQ(static_cast<StatEffect&>(*c.Effects[0]).Bonus, 0); // 2.5 is no integer

    ASSERT_EQ(c.Cards.size(), 3u);
    const Card& card = c.Cards[0];
    // Only the resolvable entries remain: no null in a reference list.
    EXPECT_EQ(card.Effects, (std::vector<Effect*>{c.Effects[2].get()}));
    // A single reference that cannot be resolved becomes null, whereas in a list such an entry is
    // removed.
    EXPECT_EQ(card.HigherLevelCard, nullptr);
    EXPECT_EQ(card.Strongest, nullptr); // a Card is no StatEffect
    EXPECT_EQ(card.Favourite, c.Effects[2].get());
    EXPECT_EQ(card.Offset, (Vec2{9, 9}));
    EXPECT_EQ(card.Tint, Color::Black());
    // Lists of plain values are taken whole or not at all, so `Tags` and `Levels` keep their
    // defaults. Reference lists differ: they drop only the bad entries.
    EXPECT_EQ(card.Tags, (std::vector<std::string>{"default"}));
    EXPECT_EQ(card.Levels, (std::vector<int>{0}));
    ASSERT_EQ(card.Upgrades.size(), 3u);
    EXPECT_EQ(card.Upgrades[0].Level, 1);
    // The entry was a string, so its slot is a default Upgrade, and the entry after it keeps index
    // 2.
    EXPECT_EQ(card.Upgrades[1].Level, 0);
    EXPECT_EQ(card.Upgrades[2].Level, 3);
    EXPECT_EQ(c.Cards[1].CardNumber, 0);
    EXPECT_EQ(c.Cards[1].ItemName, "unnamed");
    EXPECT_TRUE(c.Cards[1].Effects.empty());
    EXPECT_EQ(c.Cards[2].CardNumber, 0); // not a card: defaults, slot kept
    // Still -1 because the entry was no object, so Describe did not run for it and no index was
    // assigned.
    EXPECT_EQ(c.Cards[2].ID, -1);
    ASSERT_NE(c.PlayerStats, nullptr);
    EXPECT_EQ(c.PlayerStats->Health, 3);
    // One bad field does not spoil the record: `Health` falls back to 3, but `Speed` is read from
    // the same object.
    EXPECT_EQ(c.PlayerStats->Speed, 120);

    // `Line` is a fragment to search for, not the full message. The first entry includes the
    // "Content Singletons/Faults: " prefix, and the others begin at the path.
    struct Expected {
        GraphProblemKind Kind;
        const char* Line;
    };
    // The path leads to the faulty value: "Cards/0/Effects/5" is the sixth reference of the first
    // card. Effects/4 has no entry here, because a null slot in an owned list is accepted without
    // complaint.
    const Expected expected[] = {
        {GraphProblemKind::UnknownKind,
         "Content Singletons/Faults: Effects/1: unknown kind \"TeleportEffect\""},
        {GraphProblemKind::BadElement, "Effects/3: is not an object"},
        {GraphProblemKind::BadElement, "Cards/2: is not an object; keeping the defaults"},
        {GraphProblemKind::DuplicatePath, "Specials: the key is written more than once"},
        {GraphProblemKind::WrongType, "Specials: is an object, not a list"},
        {GraphProblemKind::WrongType, "Effects/0/value: is a string, not an integer"},
        {GraphProblemKind::WrongType, "Effects/0/Bonus: is a number, not an integer"},
        {GraphProblemKind::Unresolved, "Cards/0/Effects/1: reference \"@Effects/99\" names nothing"},
        {GraphProblemKind::Unresolved, "Cards/0/Effects/2: reference \"@Effects/1\" names an empty slot"},
        {GraphProblemKind::Unresolved, "Cards/0/Effects/3: reference \"@Nowhere/0\" names nothing"},
        {GraphProblemKind::BadElement, "Cards/0/Effects/4: is not a reference"},
        {GraphProblemKind::WrongReferenceType, "Cards/0/Effects/5: reference \"@Cards/0\" is a"},
        {GraphProblemKind::Unresolved, "Cards/0/HigherLevelCard: reference \"@Cards/5\" names nothing"},
        {GraphProblemKind::WrongReferenceType, "Cards/0/Strongest: reference \"@Cards/1\" is a"},
        {GraphProblemKind::WrongType, "Cards/0/Offset: is a list, not [x, y]"},
        {GraphProblemKind::WrongType, "Cards/0/Tint: is a string, not [r, g, b]"},
        {GraphProblemKind::WrongType, "Cards/0/Tags: is a list"},
        {GraphProblemKind::WrongType, "Cards/0/Levels: is a list"},
        {GraphProblemKind::WrongType, "Cards/0/Upgrades/1: is a string, not an object"},
        {GraphProblemKind::WrongType, "Cards/1/CardNumber: is an integer, not an integer in range"},
        {GraphProblemKind::WrongType, "Cards/1/ItemName: is an integer, not a string"},
        {GraphProblemKind::WrongType, "Cards/1/Effects: is a string, not a list of references"},
        {GraphProblemKind::WrongType, "Cards/1/HigherLevelCard: is a string, not a reference"},
        {GraphProblemKind::WrongType, "PlayerStats/Health: is a bool, not an integer"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(log.Count(e.Line), 1u) << e.Line;
        // The log shows that a line was written once but not its category, so the report is
        // searched for the same text with the expected kind.
        bool inReport = false;
        for (const GraphProblem& p : report.Problems)
            inReport = inReport || (p.Kind == e.Kind && p.Text.find(e.Line) != std::string::npos);
        EXPECT_TRUE(inReport) << e.Line;
    }
    // Every expected entry was found above, so equal counts mean there are no further problems.
    // The next line ties the log to the report, one line per problem.
    EXPECT_EQ(report.Problems.size(), std::size(expected)) << report.Text();
    EXPECT_EQ(log.Lines().size(), report.Problems.size());
}

TEST_F(ObjectGraph, MalformedTextIsOneProblemAndTouchesNothing) {
    // A thousand nested lists must end in a depth problem and not in unbounded recursion.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    const struct {
        std::string Text;
        const char* Fragment;
    } cases[] = {
        {"", "line 1, column 1: unexpected end"},
        {"{\"Cards\": [1, 2,]}", "line 1, column 17: expected a value"},
        {"{\n  \"Cards\": [] }\n x", "line 3, column 2: unexpected text"},
        {"{\"a\": \"\\ud800\"}", "lone surrogate"},
        {"{\"a\": \"tab\there\"}", "control character"},
        {"{\"a\": 01}", "expected ',' or '}'"},
        {"{\"a\": 1e999}", "number out of range"},
        {"\xEF\xBB\xBF{\"a\": tru}", "line 1, column 7: expected a value"},
        {"{\"Cards\": " + deep + "}", "nested too deeply"},
        {"[1, 2]", "the document is not an object"},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        Catalogue cat;
        // One card is present beforehand, so the size check at the end shows that a document
        // refused as a whole leaves the target alone, even where the text has a "Cards" key.
        cat.Cards.resize(1);
        const GraphReport report = LoadGraph(c.Text, "broken", cat);
        ASSERT_EQ(report.Problems.size(), 1u) << c.Text;
        EXPECT_NE(report.Problems[0].Text.find(c.Fragment), std::string::npos) << report.Problems[0].Text;
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(cat.Cards.size(), 1u);
    }
}

TEST_F(ObjectGraph, NumbersAndStringsReadExactly) {
    // The numeric fields start at 7, so a value that was refused or absent shows up as 7 and
    // cannot be mistaken for a zero that was read.
    struct Small {
        std::int32_t I = 7;
        std::int8_t Tiny = 7;
        float F = 7;
        std::string S;
        bool B = false;
        void Describe(GraphReader& r) {
            r.Field("I", I);
            r.Field("Tiny", Tiny);
            r.Field("F", F);
            r.Field("S", S);
            r.Field("B", B);
        }
    };
    const struct {
        const char* Text;
        std::int32_t I;
        std::int8_t Tiny;
        float F;
        const char* S;
        std::size_t Problems;
    } cases[] = {
        {R"({"I": 3.0, "Tiny": -128, "F": 2, "S": "caf\u00e9 \ud83d\ude00\n\"q\"", "B": true})", 3, -128, 2,
         "caf\xC3\xA9 \xF0\x9F\x98\x80\n\"q\"", 0},
        {R"({"I": -2147483648, "Tiny": 128, "F": -1.5e2})", -2147483648, 7, -150, "", 1},
        {R"({"I": 2147483648, "F": "1"})", 7, 7, 7, "", 2},
        {R"({"I": 1e3, "F": 123456789012345678901234567890})", 1000, 7, 1.2345679e29f, "", 0},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        Small s;
        const GraphReport report = LoadGraph(c.Text, "small", s);
        EXPECT_EQ(report.Problems.size(), c.Problems) << c.Text << "\n" << report.Text();
        EXPECT_EQ(s.I, c.I) << c.Text;
        EXPECT_EQ(s.Tiny, c.Tiny) << c.Text;
        // The long integer in the last case has far more digits than a float can hold and is
        // rounded, so the comparison allows for a tiny difference.
        EXPECT_FLOAT_EQ(s.F, c.F) << c.Text;
        EXPECT_EQ(s.S, c.S) << c.Text;
    }
}

TEST_F(ObjectGraph, WritingGivesADocumentThatLoadsToTheSameGraph) {
    Catalogue first;
    ASSERT_TRUE(LoadGraph(ReadFixture("catalogue.json"), "catalogue", first).Ok());
    GraphReport written;
    const nlohmann::ordered_json doc = WriteGraph(first, &written);
    EXPECT_TRUE(written.Ok()) << written.Text();
    EXPECT_EQ(doc["Effects"][0]["$kind"], "StatEffect");
    // This effect had no "$kind" in the fixture; the writer adds the name registered for the base.
    // The output can therefore differ from the fixture text and still describe the same graph.
    EXPECT_EQ(doc["Effects"][2]["$kind"], "Effect");
    // Pointers are turned back into paths through the lists that own the objects.
    EXPECT_EQ(doc["Cards"][0]["Effects"], (nlohmann::ordered_json{"@Effects/0", "@Effects/2"}));
    // 0.25 is exact in binary, so the stored float can be compared with a double literal.
    EXPECT_EQ(doc["Cards"][0]["Tint"][2], 0.25);

    Catalogue second;
    const GraphReport again = LoadGraphJson(doc, "catalogue", second);
    ASSERT_TRUE(again.Ok()) << again.Text();
    // Writing the reloaded graph must give the identical document, which covers all described
    // members at once. The pointer checks after it confirm that sharing survived too.
    EXPECT_EQ(WriteGraph(second), doc);
    EXPECT_EQ(second.Cards[1].Effects[0], second.Cards[0].Effects[0]);
    EXPECT_EQ(second.Cards[0].Upgrades[1].Effects[0], second.Specials[0].get());
    // A forward reference from an effect to a card must point into the second catalogue's own
    // array, not back into the first.
    EXPECT_EQ(static_cast<ItemEffect&>(*second.Effects[1]).Item, &second.Cards[2]);
    EXPECT_EQ(doc["Nested"], "@Cards/1/Extras/0");
    EXPECT_EQ(second.Nested, second.Cards[1].Extras[0].get());

    // A reference to an object of no document cannot be written, and says so.
    Card stray;
    // `stray` is a local that no owned list holds, so there is no path by which it could be named.
    second.Cards[1].HigherLevelCard = &stray;
    GraphReport bad;
    const nlohmann::ordered_json out = WriteGraph(second, &bad, "catalogue");
    // The key is still written, with null in place of the path, and the problem goes into the
    // report passed to WriteGraph.
    EXPECT_TRUE(out["Cards"][1]["HigherLevelCard"].is_null());
    ASSERT_EQ(bad.Count(GraphProblemKind::Unwritable), 1u);
    EXPECT_NE(bad.Problems[0].Text.find("Cards/1/HigherLevelCard"), std::string::npos);
}

TEST_F(ObjectGraph, KindNamesAreUniqueAndOwnedPathsAreOwnedOnce) {
    Log::Capture log;
    // The fixture has registered this pair already. Repeating the same type and name succeeds,
    // while a different type under a taken name is refused and logged.
    EXPECT_TRUE(KindRegistry<Effect>::Register<StatEffect>("StatEffect"));  // again: no change
    EXPECT_FALSE(KindRegistry<Effect>::Register<ItemEffect>("StatEffect")); // taken
    EXPECT_TRUE(log.Contains("\"StatEffect\" is already registered"));

    // Both lists claim the key "Effects". If each were filled, "@Effects/0" could mean two
    // objects, so the second claim is reported as a duplicate path.
    struct Twice {
        std::vector<std::unique_ptr<Effect>> A, B;
        Effect* Pick = nullptr;
        void Describe(GraphReader& r) {
            r.Owned("Effects", A);
            r.Owned("Effects", B);
            r.Ref("Pick", Pick);
        }
    } twice;
    const GraphReport report =
        LoadGraph(R"({"Effects": [{"Key": "a"}], "Pick": "@Effects/0"})", "twice", twice);
    ASSERT_EQ(report.Count(GraphProblemKind::DuplicatePath), 1u) << report.Text();
    EXPECT_EQ(report.Problems.size(), 1u);
    ASSERT_EQ(twice.A.size(), 1u);
    // The reference resolves to the object in the first list, the one that claimed the path.
    EXPECT_EQ(twice.Pick, twice.A[0].get());
}

} // namespace
