/*
 * Checks how JSON text becomes typed settings: ParseJson builds an ordered document, then a
 * JsonFieldReader copies named keys from it into the fields of a record. The record begins with
 * its defaults, and a field changes only when its key is present with a fitting type. A missing
 * key is quiet, while a wrong type is logged with the record name given to the reader. ParseJson
 * reports broken text through its return value and an error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/Log.h"

using namespace zv;

namespace {

// Most defaults differ from zero or empty, so a default that was kept can be told from a field
// that was cleared by mistake.
struct Config {
    bool OpenLevelUp = true;
    std::int32_t RebirthCount = 3;
    float Scale = 1.5f;
    std::string Url = "default";
    std::vector<std::string> Days;
    std::vector<std::int32_t> OpenMode{1, 1, 1};

    void Read(JsonFieldReader& r) {
        r.Field("OpenLevelUp", OpenLevelUp);
        r.Field("RebirthCount", RebirthCount);
        r.Field("Scale", Scale);
        r.Field("Url", Url);
        // The lookup goes by the string, not the member name: `Days` is stored as
        // "ChildrenProtectionDay". Members can be renamed freely, but a changed string no longer
        // finds the stored value.
        r.Field("ChildrenProtectionDay", Days);
        r.Field("OpenMode", OpenMode);
    }
};

Config ReadConfig(const char* text) {
    nlohmann::ordered_json json;
    // ASSERT macros need a function returning void, so this check is non-fatal and the helper
    // still returns a record if parsing fails.
    EXPECT_TRUE(ParseJson(text, json)) << text;
    Config c;
    JsonFieldReader r(json, "ClientStaticConfig");
    c.Read(r);
    return c;
}

} // namespace

TEST(JsonFieldReader, FillsKnownKeysAndIgnoresTheRest) {
    Log::Capture log;
    const Config c = ReadConfig(R"({"RebirthCount": 5, "ADMob": {"Reward": "x"}, "OpenMode": [1, 0, 1],
                                   "ChildrenProtectionDay": ["01-01", "10-01"], "Scale": 2, "Unknown": null})");
    EXPECT_EQ(c.RebirthCount, 5);
    EXPECT_EQ(c.OpenMode, (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(c.Days, (std::vector<std::string>{"01-01", "10-01"}));
    EXPECT_FLOAT_EQ(c.Scale, 2.0f); // an integer is a fine float
    EXPECT_TRUE(c.OpenLevelUp);     // absent: default kept
    EXPECT_EQ(c.Url, "default");
    EXPECT_TRUE(log.Lines().empty());

    const Config empty = ReadConfig("{}");
    EXPECT_EQ(empty.RebirthCount, 3);
    EXPECT_EQ(empty.OpenMode, (std::vector<std::int32_t>{1, 1, 1}));
}

TEST(JsonFieldReader, AWrongTypeKeepsTheDefaultAndNamesRecordAndKey) {
    // Conversions are strict: 1 is no bool, "5" and 2.5 are no integers, and 2147483648 is one
    // above the int32 maximum. Lists are taken whole or not at all, so ["01-01", 2] leaves `Days`
    // empty instead of keeping the first entry.
    struct Case {
        const char* Json;
        const char* Key;
    } cases[] = {
        {R"({"OpenLevelUp": 1})", "OpenLevelUp"},
        {R"({"RebirthCount": "5"})", "RebirthCount"},
        {R"({"RebirthCount": 2.5})", "RebirthCount"},
        {R"({"RebirthCount": 2147483648})", "RebirthCount"},
        {R"({"RebirthCount": null})", "RebirthCount"},
        {R"({"Scale": true})", "Scale"},
        {R"({"Url": 7})", "Url"},
        {R"({"ChildrenProtectionDay": ["01-01", 2]})", "ChildrenProtectionDay"},
        {R"({"OpenMode": [1, "0", 1]})", "OpenMode"},
        {R"({"OpenMode": 1})", "OpenMode"},
    };
    const Config defaults;
    for (const auto& c : cases) {
        Log::Capture log;
        const Config read = ReadConfig(c.Json);
        // All fields are compared in each case, not just the faulty one, so a bad key that
        // disturbed a neighbour would show up.
        EXPECT_EQ(read.OpenLevelUp, defaults.OpenLevelUp) << c.Json;
        EXPECT_EQ(read.RebirthCount, defaults.RebirthCount) << c.Json;
        EXPECT_EQ(read.Scale, defaults.Scale) << c.Json;
        EXPECT_EQ(read.Url, defaults.Url) << c.Json;
        EXPECT_TRUE(read.Days.empty()) << c.Json;
        EXPECT_EQ(read.OpenMode, defaults.OpenMode) << c.Json;
        // This has to be fatal, because the next lines index the first log entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.Json;
        EXPECT_NE(log.Lines()[0].Text.find("ClientStaticConfig"), std::string::npos);
        EXPECT_NE(log.Lines()[0].Text.find(std::string("\"") + c.Key + "\""), std::string::npos);
    }
}

TEST(JsonFieldReader, IntegersAtTheEdgesOfInt32) {
    // Both int32 limits are accepted, and 4.0 counts as an integer because it has no fraction.
    // -2147483649 is one below the minimum, so the default 3 stays.
    struct Case {
        const char* Json;
        std::int32_t Expected;
    } cases[] = {
        {R"({"RebirthCount": -2147483648})", INT32_MIN},
        {R"({"RebirthCount": 2147483647})", INT32_MAX},
        {R"({"RebirthCount": 4.0})", 4},
        {R"({"RebirthCount": -2147483649})", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadConfig(c.Json).RebirthCount, c.Expected) << c.Json;
}

TEST(JsonFieldReader, NestedObjectsAreOptional) {
    nlohmann::ordered_json json;
    ASSERT_TRUE(ParseJson(R"({"Offset": {"x": 3, "y": -7}, "Waves": [1], "Gone": null, "Bad": 4})", json));
    Log::Capture log;
    JsonFieldReader r(json, "GameData");
    const auto* offset = r.Object("Offset");
    ASSERT_NE(offset, nullptr);
    JsonFieldReader inner(*offset, "GameData.Offset");
    std::int32_t y = 0;
    inner.Field("y", y);
    EXPECT_EQ(y, -7);
    EXPECT_NE(r.Array("Waves"), nullptr);
    // An absent key and an explicit null are treated alike: null is returned and nothing is
    // logged. "Bad" holds a number, which is a mistake in the data and is logged.
    EXPECT_EQ(r.Object("Missing"), nullptr);
    EXPECT_EQ(r.Object("Gone"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(r.Object("Bad"), nullptr);
    EXPECT_EQ(log.Count("\"Bad\""), 1u);

    Config c;
    // The reader is given a list instead of an object. Config::Read then asks for six fields, yet
    // there is one complaint for the whole record and not one per field.
    JsonFieldReader notObject(json["Waves"], "ClientStaticConfig");
    c.Read(notObject);
    EXPECT_EQ(c.RebirthCount, 3);
    EXPECT_EQ(log.Count("expected an object"), 1u);
}

TEST(ParseJson, ReportsErrorsWithoutThrowingAndKeepsDocumentOrder) {
    for (const char* bad : {"", "{", R"({"a": })", "[1, 2,]", "{\"a\": \"\xFF\"}", "{} trailing"}) {
        // Starting from 5 proves that a failed parse resets the output to null instead of leaving
        // the old value in place.
        nlohmann::ordered_json json = 5;
        std::string error;
        EXPECT_FALSE(ParseJson(bad, json, &error)) << bad;
        EXPECT_TRUE(json.is_null());
        EXPECT_FALSE(error.empty());
    }

    nlohmann::ordered_json json;
    ASSERT_TRUE(ParseJson(R"({"zeta": 1, "alpha": {"b": 2, "a": 1}, "mid": [3, 1, 2]})", json));
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    keys.clear();
    for (auto it = json["alpha"].begin(); it != json["alpha"].end(); ++it)
        keys.push_back(it.key());
    // Order is kept inside nested objects as well: "b" stays ahead of "a".
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a"}));
}
