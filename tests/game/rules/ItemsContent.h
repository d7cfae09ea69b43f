#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "tests/game/rules/RunFixture.h"

// Draws given in order; once the script runs out, floats read 0.9 and integers their
// lower bound. Every draw is written down, integers with their range, so a test can see
// how many candidates a pick chose among.
class ScriptedRandom : public zv::Random {
public:
    std::deque<float> Floats;
    std::deque<int> Ints;
    // "f" for a float draw, "i lo hi" for an integer draw.
    std::vector<std::string> Calls;

    int Range(int minInclusive, int maxExclusive) override {
        Calls.push_back("i " + std::to_string(minInclusive) + " " + std::to_string(maxExclusive));
        if (Ints.empty()) return minInclusive;
        const int v = Ints.front();
        Ints.pop_front();
        return v;
    }
    float Range(float, float) override {
        Calls.push_back("f");
        if (Floats.empty()) return 0.9f;
        const float v = Floats.front();
        Floats.pop_front();
        return v;
    }
    // The ranges of the integer draws, in order.
    std::vector<std::string> IntCalls() const {
        std::vector<std::string> out;
        for (const auto& c : Calls)
            if (c[0] == 'i') out.push_back(c.substr(2));
        return out;
    }
    void Script(const std::vector<float>& floats, const std::vector<int>& ints = {}) {
        Floats.assign(floats.begin(), floats.end());
        Ints.assign(ints.begin(), ints.end());
        Calls.clear();
    }
};

// A run on the items fixture content (a few cards per tier, three elites), with the item
// service's pools built by the local participant's reset and a scripted random source.
class ItemsContent : public RunFixture {
protected:
    void SetUp() override {
        zv::Store::Instance().OpenInMemory();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/rules/items");
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        SignletonsDataBase<ItemService>::SetInstance(nullptr);
        zv::Random::SetGlobal(&Rand);
        RunFixture::SetUp();
        Data = SignletonsDataBase<GameData>::Instance();
        Service = ItemService::Instance();
        ASSERT_NE(Data, nullptr);
        ASSERT_NE(Service, nullptr);
    }
    void TearDown() override {
        RunFixture::TearDown();
        zv::Random::SetGlobal(nullptr);
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        SignletonsDataBase<ItemService>::SetInstance(nullptr);
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    }

    template <class T> static T* ByNumber(const std::vector<std::unique_ptr<T>>& cards, int number) {
        for (const auto& c : cards)
            if (c && c->CardNumber == number) return c.get();
        ADD_FAILURE() << "no card " << number;
        return nullptr;
    }
    PropCard* Prop(int n) const { return ByNumber(Data->AllProp, n); }
    WeaponCard* Weapon(int n) const { return ByNumber(Data->AllWeapon, n); }
    CardBase* Upgrade(int n) const { return ByNumber(Data->AllLevelUpCards, n); }
    DifficultyCard* Difficulty(int level) const {
        return Data->AllDifficulty[static_cast<std::size_t>(level)].get();
    }

    static std::vector<int> Numbers(const std::vector<CardBase*>& cards) {
        std::vector<int> out;
        for (const CardBase* c : cards)
            out.push_back(c ? c->CardNumber : 0);
        return out;
    }

    ScriptedRandom Rand;
    GameData* Data = nullptr;
    ItemService* Service = nullptr;
};
