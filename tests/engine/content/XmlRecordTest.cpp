/*
 * Checks saved records kept as XML: the exact text of a new record, lossless round trips, the
 * float format, and how the reader treats unexpected input. The sample record names its stored
 * members once, in a template that runs with either an element writer or an element reader, so
 * both directions share one list. Writing goes from XmlRecordWriter through its root element to a
 * string. Reading first parses the text against the expected root name and then fills a default
 * record by element name, so absent or unreadable members keep their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/XmlRecord.h"
#include "engine/core/Log.h"

using namespace zv;

namespace {

using Quad = std::tuple<std::int32_t, std::int32_t, std::int32_t, bool>;

// The defaulted comparison lets EXPECT_EQ compare whole vectors of these entries.
struct PassDataValue {
    std::string Key;
    std::int32_t Value = 0;
    bool operator==(const PassDataValue&) const = default;
};

// A record shaped like the saved records: lists first, then plain members.
struct Snapshot {
    std::vector<PassDataValue> passDataValues;
    std::vector<std::string> ElitesSpawn;
    std::vector<std::tuple<std::string, std::int32_t>> Effects;
    // Four copies of one Quad: 4 cannot convert to a Quad, so the braces mean count and value. On
    // the next line the values are integers, so the braces list four elements.
    std::vector<Quad> ShopItems{4, Quad{0, 0, 0, false}};
    std::vector<std::int32_t> UpgradeCards{0, 0, 0, 0};
    std::int32_t GameWave = 0;
    bool IsEndLessRun = false;
    float CurrentXp = 0;
    float GameCombatTime = 0;
    std::string Note;
    // Unset and empty are different states: an unset optional writes no element at all, while an
    // empty one writes an element and reads back as set.
    std::optional<std::string> LanguageCode;
    std::optional<std::vector<std::int32_t>> UpgradesToProcess;

    // One list of the stored members serves the writer and the reader.
    template <class Self, class Io> static void Members(Self& s, Io& io) {
        // `Self` is const when writing and mutable when reading, which lets one function serve
        // both. The order of these calls fixes the order of elements in the output, so
        // `GameCombatTime` comes last although it is declared earlier. List takes the element name
        // of its items and a lambda with generic parameters, as `e` may be a writer or a reader.
        io.List("passDataValues", s.passDataValues, "PassDataValue", [](auto&& e, auto& v) {
            e.Field("Key", v.Key);
            e.Field("Value", v.Value);
        });
        io.Field("ElitesSpawn", s.ElitesSpawn);
        io.Field("Effects", s.Effects);
        io.Field("ShopItems", s.ShopItems);
        io.Field("UpgradeCards", s.UpgradeCards);
        io.Field("GameWave", s.GameWave);
        io.Field("IsEndLessRun", s.IsEndLessRun);
        io.Field("CurrentXp", s.CurrentXp);
        io.Field("Note", s.Note);
        io.Field("LanguageCode", s.LanguageCode);
        io.Field("UpgradesToProcess", s.UpgradesToProcess);
        io.Field("GameCombatTime", s.GameCombatTime);
    }
    void Write(XmlElementWriter& w) const { Members(*this, w); }
    void Read(const XmlElementReader& r) { Members(*this, r); }
};

std::string Write(const Snapshot& s) {
    XmlRecordWriter writer("GameSave");
    XmlElementWriter root = writer.Root();
    s.Write(root);
    return writer.Text();
}

// The record is filled only after a successful parse. When failure is expected, a default Snapshot
// is returned.
Snapshot Read(const std::string& text, bool expectOk = true) {
    XmlRecordReader reader;
    std::string error;
    EXPECT_EQ(reader.Parse(text, "GameSave", &error), expectOk) << error;
    Snapshot s;
    if (expectOk) s.Read(reader.Root());
    return s;
}

// Compares bytes because == treats 0 and -0 as equal, and the sign of zero has to survive a round
// trip.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(XmlRecord, WritesTheFixedFormOfANewRecord) {
    // Spaces and line breaks count, since the result is compared as one string. An empty list
    // becomes a single closed element such as <Effects />.
    const std::string head = R"(<?xml version="1.0" encoding="utf-16"?>
<GameSave xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <passDataValues />
  <ElitesSpawn />
  <Effects />
  <ShopItems>
)";
    // Each of the four default shop slots is written out whole.
    const std::string emptySlot = R"(    <ValueTupleOfInt32Int32Int32Boolean>
      <Item1>0</Item1>
      <Item2>0</Item2>
      <Item3>0</Item3>
      <Item4>false</Item4>
    </ValueTupleOfInt32Int32Int32Boolean>
)";
    // LanguageCode and UpgradesToProcess are unset in a new record, so no elements for them stand
    // between Note and GameCombatTime.
    const std::string tail = R"(  </ShopItems>
  <UpgradeCards>
    <int>0</int>
    <int>0</int>
    <int>0</int>
    <int>0</int>
  </UpgradeCards>
  <GameWave>0</GameWave>
  <IsEndLessRun>false</IsEndLessRun>
  <CurrentXp>0</CurrentXp>
  <Note />
  <GameCombatTime>0</GameCombatTime>
</GameSave>)";
    EXPECT_EQ(Write(Snapshot{}), head + emptySlot + emptySlot + emptySlot + emptySlot + tail);
}

TEST(XmlRecord, RoundTripKeepsEveryValueExactly) {
    Snapshot s;
    s.passDataValues = {{"stat_luck", 10}, {"stat_max_hp", -1}};
    // The empty entry and the outer spaces must both come back: text is kept as it is, while
    // numbers may be padded with spaces.
    s.ElitesSpawn = {"Boss_01", "", "  spaced  "};
    // The lowest int32 is spelled as a subtraction because 2147483648 alone does not fit in an
    // int. The string holds the five characters that have predefined entities in XML.
    s.Effects = {{"stat_max_hp", 3}, {"<&\"'>", -2147483647 - 1}};
    s.ShopItems = {{1, 2, 3, true}, {4, 5, 6, false}};
    s.UpgradeCards = {7, -8};
    s.GameWave = -12;
    s.IsEndLessRun = true;
    s.CurrentXp = 0.1f;
    s.GameCombatTime = 1.0f / 3.0f;
    s.Note = "a & b < c > d \"q\" 中文";
    s.LanguageCode = "";
    s.UpgradesToProcess = std::vector<std::int32_t>{};

    const std::string text = Write(s);
    EXPECT_NE(text.find("<CurrentXp>0.1</CurrentXp>"), std::string::npos);
    // Seven digits would give 0.3333333, which reads back as a different float, so nine are
    // written. 0.1 above survives with seven.
    EXPECT_NE(text.find("<GameCombatTime>0.333333343</GameCombatTime>"), std::string::npos);
    EXPECT_NE(text.find("  <passDataValues>\n    <PassDataValue>\n      <Key>stat_luck</Key>\n"),
              std::string::npos);
    const Snapshot back = Read(text);
    EXPECT_EQ(back.passDataValues, s.passDataValues);
    EXPECT_EQ(back.ElitesSpawn, s.ElitesSpawn);
    EXPECT_EQ(back.Effects, s.Effects);
    EXPECT_EQ(back.ShopItems, s.ShopItems); // the stored length replaces the default four
    EXPECT_EQ(back.UpgradeCards, s.UpgradeCards);
    EXPECT_EQ(back.GameWave, s.GameWave);
    EXPECT_TRUE(back.IsEndLessRun);
    EXPECT_TRUE(SameBits(back.CurrentXp, s.CurrentXp));
    EXPECT_TRUE(SameBits(back.GameCombatTime, s.GameCombatTime));
    EXPECT_EQ(back.Note, s.Note);
    EXPECT_EQ(back.LanguageCode, std::optional<std::string>(""));
    EXPECT_EQ(back.UpgradesToProcess, std::optional<std::vector<std::int32_t>>(std::vector<std::int32_t>{}));
}

TEST(XmlRecord, FloatsUseSevenDigitsWhenExactElseNine) {
    // The shorter form is used when it reads back to the same bits. 16777216 has eight digits, so
    // it needs the longer one, as does the largest float. Exponents begin at 1E+07 and at 1E-05,
    // while 1234567 and 0.0001 stay plain. The smallest positive float is covered as well.
    struct Case {
        float Value;
        const char* Text;
    } cases[] = {
        {0.1f, "0.1"},           {1.0f / 3.0f, "0.333333343"},      {2.5f, "2.5"},   {-12.0f, "-12"},
        {1234567.0f, "1234567"}, {16777216.0f, "16777216"},         {1e7f, "1E+07"}, {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},     {3.4028235e38f, "3.40282347E+38"}, {-0.0f, "-0"},   {INFINITY, "INF"},
        {-INFINITY, "-INF"},     {1.4e-45f, "1.401298E-45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatXmlFloat(c.Value), c.Text);
        // 42 is not among the cases, so a parser that reports success without storing a value
        // would be caught.
        float back = 42;
        ASSERT_TRUE(ParseXmlFloat(c.Text, back)) << c.Text;
        EXPECT_TRUE(SameBits(back, c.Value)) << c.Text;
    }
    float nan = 0;
    EXPECT_EQ(FormatXmlFloat(NAN), "NaN");
    // NaN differs from itself and has many bit patterns, so it is tested with isnan apart from the
    // table.
    EXPECT_TRUE(ParseXmlFloat("NaN", nan) && std::isnan(nan));
    // The special names are case-sensitive: "INF" and "NaN" are read, "inf" and "nan" are not.
    // Trailing text and a decimal comma fail as well.
    for (const char* bad : {"", "abc", "1.5x", "inf", "nan", "1,5"})
        EXPECT_FALSE(ParseXmlFloat(bad, nan)) << bad;
}

TEST(XmlRecord, ReaderToleratesAnyOrderUnknownElementsAndBadValues) {
    // The elements are out of order on purpose: the last member comes first, and Item2 stands
    // before Item1. There is also an unknown element with nested content, a foreign item in a list
    // of integers, and three values that cannot be read.
    const std::string text = R"(<?xml version="1.0" encoding="utf-16"?>
<GameSave xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <GameCombatTime> 12.5 </GameCombatTime>
  <RemovedMember><Deep><int>1</int></Deep></RemovedMember>
  <UpgradeCards><int>5</int><string>stray</string><int>6</int></UpgradeCards>
  <GameWave>seven</GameWave>
  <IsEndLessRun>maybe</IsEndLessRun>
  <CurrentXp>1e400</CurrentXp>
  <Effects>
    <ValueTupleOfStringInt32><Item2>4</Item2><Item1>stat_luck</Item1></ValueTupleOfStringInt32>
  </Effects>
</GameSave>)";
    Log::Capture log;
    const Snapshot s = Read(text);
    EXPECT_FLOAT_EQ(s.GameCombatTime, 12.5f);
    // The <string> item is skipped and its neighbours are kept, so one foreign entry does not
    // discard the list.
    EXPECT_EQ(s.UpgradeCards, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(s.Effects, (std::vector<std::tuple<std::string, std::int32_t>>{{"stat_luck", 4}}));
    EXPECT_EQ(s.GameWave, 0);
    EXPECT_FALSE(s.IsEndLessRun);
    // 1e400 is beyond the range of a float. It counts as unreadable, not as infinity, and the
    // default stays.
    EXPECT_EQ(s.CurrentXp, 0.0f);
    EXPECT_EQ(s.ShopItems.size(), 4u); // absent: default kept
    EXPECT_FALSE(s.LanguageCode.has_value());
    EXPECT_FALSE(s.UpgradesToProcess.has_value());
    // One line for each unreadable value. The unknown element, the foreign list item and the
    // absent members add none.
    EXPECT_EQ(log.Lines().size(), 3u);
    for (const char* name : {"\"GameWave\"", "\"IsEndLessRun\"", "\"CurrentXp\""}) {
        EXPECT_EQ(log.Count(name), 1u) << name;
    }
    EXPECT_EQ(log.Count("GameSave"), 3u);
}

TEST(XmlRecord, ParseRefusesOtherRootsAndBrokenText) {
    // The third text closes its tags in the wrong order. The last one is well-formed and fails
    // only because its root has another name.
    for (const char* bad : {"", "not xml", "<GameSave><GameWave>1</GameSave>", "<PlayerSave />"}) {
        XmlRecordReader reader;
        std::string error;
        EXPECT_FALSE(reader.Parse(bad, "GameSave", &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}
