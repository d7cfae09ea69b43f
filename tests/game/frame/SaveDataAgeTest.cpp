// The minors' play-time rule: the birth date kept from a verified identity number, the age it
// gives on a local date, and the hour of the listed days.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "tests/game/frame/PersistTestStore.h"
#include "tests/support/LocalClock.h"

namespace {

using persist_test::StoreTest;

using zv::test::SetLocalClock;

// An identity number with the given birth date in characters 6 to 13.
std::string IdentityNumber(const std::string& yyyymmdd) {
    return "110105" + yyyymmdd + "0013";
}

class SaveDataAgeTest : public StoreTest {
protected:
    void TearDown() override {
        zv::Device::SetUtcNowOverride(std::nullopt);
        ClientStaticConfig::ResetInstance();
        StoreTest::TearDown();
    }
    SaveData& Data() { return *SaveData::Instance(); }
};

TEST_F(SaveDataAgeTest, AgeTable) {
    struct Case {
        const char* Birth; // yyyyMMdd in the identity number
        LocalTime Now;
        int Age;
    } cases[] = {
        {"20080621", {2026, 6, 21, 0, 0}, 18}, // the eighteenth birthday itself
        {"20080621", {2026, 6, 20, 23, 59}, 17},
        {"20080621", {2026, 5, 30, 12, 0}, 17}, // an earlier month, a later day
        {"20080621", {2027, 1, 1, 0, 0}, 18},
        {"20080229", {2026, 2, 28, 0, 0}, 17}, // a leap-day birth
        {"20080229", {2026, 3, 1, 0, 0}, 18},
        {"20081301", {2026, 6, 21, 0, 0}, 0}, // month digits 13: no date, a minor
        {"20080230", {2026, 6, 21, 0, 0}, 0},
        {"2008x621", {2026, 6, 21, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        zv::Store::Instance().DeleteKey(SaveData::BIRTH_DATE.Key);
        Data().SetBirthDateFromIdentityCard(IdentityNumber(c.Birth));
        EXPECT_EQ(Data().GetAge(c.Now), c.Age)
            << c.Birth << " on " << c.Now.Year << "-" << c.Now.Month << "-" << c.Now.Day;
    }
}

TEST_F(SaveDataAgeTest, OnlyTheBirthDateIsKeptAndAnUnreadableNumberKeepsNothing) {
    EXPECT_TRUE(Data().SetBirthDateFromIdentityCard(IdentityNumber("20080621")));
    EXPECT_EQ(zv::Store::Instance().GetString("RealNameBirthDate"), "2008-06-21");
    EXPECT_FALSE(zv::Store::Instance().HasKey("IdentityCard"));

    EXPECT_FALSE(Data().SetBirthDateFromIdentityCard(IdentityNumber("20081301")));
    EXPECT_EQ(Data().BirthDate(), "2008-06-21");
    EXPECT_FALSE(SaveData::GetBirthTime("李雷1234567890123456").has_value());
    EXPECT_FALSE(SaveData::GetBirthTime("1101052008").has_value());
}

TEST_F(SaveDataAgeTest, AStoredIdentityNumberBecomesItsBirthDateOnceAndIsDeleted) {
    zv::Store::Instance().SetString("IdentityCard", IdentityNumber("19900115"));
    EXPECT_EQ(Data().BirthDate(), "1990-01-15");
    EXPECT_FALSE(zv::Store::Instance().HasKey("IdentityCard"));
    EXPECT_EQ(Data().GetAge({2026, 6, 21, 0, 0}), 36);

    // A number without a date leaves no birth date behind either, and goes all the same.
    zv::Store::Instance().DeleteKey("RealNameBirthDate");
    zv::Store::Instance().SetString("IdentityCard", "not a number");
    EXPECT_EQ(Data().BirthDate(), "");
    EXPECT_FALSE(zv::Store::Instance().HasKey("IdentityCard"));
}

TEST_F(SaveDataAgeTest, MinorsPlayOnlyInTheEightOClockHourOfAListedDay) {
    ClientStaticConfig config;
    config.ChildrenProtectionDay = {"06-21", "12-05"};
    ClientStaticConfig::SetInstance(config);
    Data().SetBirthDateFromIdentityCard(IdentityNumber("20100301"));
    struct Case {
        int Month, Day, Hour, Minute;
        bool Plays;
    } cases[] = {
        {6, 21, 20, 30, true},  {6, 21, 20, 0, true},   {6, 21, 20, 59, true}, {6, 21, 21, 0, false},
        {6, 21, 19, 59, false}, {6, 22, 20, 30, false}, {12, 5, 20, 10, true},
    };
    for (const Case& c : cases) {
        SetLocalClock(2026, c.Month, c.Day, c.Hour, c.Minute);
        EXPECT_EQ(Data().InPlayGameTime(), c.Plays)
            << c.Month << "-" << c.Day << " " << c.Hour << ":" << c.Minute;
    }

    // An adult plays at any hour; without a birth date the player counts as a minor.
    Data().SetBirthDateFromIdentityCard(IdentityNumber("19900301"));
    SetLocalClock(2026, 6, 22, 3, 0);
    EXPECT_TRUE(Data().InPlayGameTime());
    zv::Store::Instance().DeleteKey("RealNameBirthDate");
    EXPECT_FALSE(Data().InPlayGameTime());
}

} // namespace
