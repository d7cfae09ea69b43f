// Loading a content database of about 1 MB: read the file under the content folder and parse it
// into an ordered tree, then (second case) fill records from it by field name.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Receives one entry of AllWeapon. Each member has the name of the JSON field it is filled from,
// and the mix of integers, float, bool, string and arrays makes the second benchmark convert
// several kinds of value.
struct Card {
    std::int32_t CardNumber = 0;
    std::string ItemName;
    std::int32_t Level = 1;
    float Price = 0;
    bool IsLock = false;
    std::vector<std::string> Tags;
    std::vector<std::int32_t> Effects;
};

// A generated content folder with Singletons/GameData.json of about 1 MB of card records.
struct GeneratedContent {
    fs::path Root;
    // Size of the generated text, the figure both benchmarks use for throughput. It stays 0 if no
    // folder could be made.
    std::size_t Bytes = 0;
    GeneratedContent() {
        std::string pattern = (fs::temp_directory_path() / "zv-json-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. On
        // failure Root stays empty, which the destructor checks.
        if (!::mkdtemp(pattern.data())) return;
        Root = pattern;
        fs::create_directories(Root / "Singletons");
        std::string text = "{\n  \"SkeletonOffset\": {\"x\": 3, \"y\": -7, \"z\": 0},\n  \"AllWeapon\": [\n";
        // Stops at the first record that takes the text to 1048576 bytes or more, so the overshoot
        // is less than one record plus the closing brackets.
        for (int i = 0; text.size() < 1024 * 1024; ++i) {
            // The separator goes before every record except the first, since JSON allows no comma
            // after the last element.
            if (i > 0) text += ",\n";
            // Values vary with i: record 5 gets CardNumber 2005, Level 2 (1 + 5 % 4), Price
            // 15.500000 and Effects 5, 6, 7, 9.
            text += "    {\"CardNumber\": " + std::to_string(2000 + i) +
                    ", \"ItemName\": \"Txt_Weapon_Name_" + std::to_string(i) +
                    "\", \"Level\": " + std::to_string(1 + i % 4) +
                    ", \"Price\": " + std::to_string(10.5 + i) +
                    ", \"IsLock\": false, \"Tags\": [\"melee\", \"blade\", \"tier\"], \"Effects\": [" +
                    std::to_string(i) + ", " + std::to_string(i + 1) + ", 7, 9]}";
        }
        text += "\n  ]\n}\n";
        Bytes = text.size();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a load reads it. Binary mode keeps newlines untranslated, so the file's
        // size matches Bytes.
        std::ofstream(Root / "Singletons" / "GameData.json", std::ios::binary) << text;
    }
    ~GeneratedContent() {
        if (!Root.empty()) fs::remove_all(Root);
    }
};

GeneratedContent& Generated() {
    // Built on the first call and shared by both benchmarks, so generation happens once, outside
    // the timed loops; the folder is removed at program exit.
    static GeneratedContent content;
    zv::Content::SetRoot(content.Root);
    return content;
}

void BM_LoadJson1MB(benchmark::State& state) {
    const auto& content = Generated();
    for (auto _ : state) {
        auto json = zv::Content::LoadJson("Singletons/GameData");
        if (!json) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(content.Bytes));
}
BENCHMARK(BM_LoadJson1MB)->Unit(benchmark::kMillisecond);

void BM_LoadJson1MBIntoRecords(benchmark::State& state) {
    const auto& content = Generated();
    for (auto _ : state) {
        auto json = zv::Content::LoadJson("Singletons/GameData");
        // Declared inside the loop, so growing and freeing the records is part of the measured
        // time.
        std::vector<Card> cards;
        if (!json) {
            state.SkipWithError("load failed");
            // Leaves before json is dereferenced below.
            break;
        }
        zv::JsonFieldReader top(*json, "GameData");
        // A null result skips the filling and leaves cards empty.
        if (const auto* all = top.Array("AllWeapon")) {
            // One allocation up front, so push_back never has to move records already stored.
            cards.reserve(all->size());
            for (const auto& e : *all) {
                Card c;
                zv::JsonFieldReader r(e, "WeaponCard");
                r.Field("CardNumber", c.CardNumber);
                r.Field("ItemName", c.ItemName);
                r.Field("Level", c.Level);
                r.Field("Price", c.Price);
                r.Field("IsLock", c.IsLock);
                r.Field("Tags", c.Tags);
                r.Field("Effects", c.Effects);
                // Moving hands over the name's and arrays' buffers instead of copying them.
                cards.push_back(std::move(c));
            }
        }
        benchmark::DoNotOptimize(cards);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(content.Bytes));
}
BENCHMARK(BM_LoadJson1MBIntoRecords)->Unit(benchmark::kMillisecond);

} // namespace
