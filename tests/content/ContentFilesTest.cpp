// The authored content as files: every JSON document parses, identifiers are array positions,
// references resolve inside their document, the default character exists and every text key
// the databases name is translated in every language. Works on the JSON alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/text/Localization.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Loads JSON documents from the content folder and walks them recursively, collecting faults and
// text keys in one pass. Each test then decides which of those findings matter for its files. The
// translation test also goes through the game's localization, which is shared state and is
// therefore reset before and after use.
const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";
// Both language tests run over this list. A language added here needs its own file under texts,
// with the same terms as en.
const char* LANGUAGES[] = {"zh-CN", "en", "ja", "fr", "ko", "zh-TW", "ru",
                           "pl",    "pt", "de", "tr", "it", "es"};

// Opened as binary so the parser gets the bytes unchanged. A file that cannot be opened gives an
// empty string rather than an error at this point.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A parse failure is recorded with EXPECT because ASSERT only works in functions returning void.
// The caller therefore carries on with whatever is in the document.
Json Load(const fs::path& path) {
    Json doc;
    std::string error;
    EXPECT_TRUE(zv::ParseJson(ReadFile(path), doc, &error)) << path << ": " << error;
    return doc;
}

// What one walk over a document finds wrong, one line per fault, and the text keys it names.
struct Findings {
    // Each line starts with the slash path of the faulty node, such as "Cards/1".
    std::vector<std::string> Faults;
    // A set, so a key named by many records is looked up once per language.
    std::set<std::string> TextKeys;
};

// The element a "@path" names, or null when the path leads nowhere.
const Json* Resolve(const Json& root, const std::string& path) {
    // Points into the root, so the result is valid only as long as that document. "Effects/0"
    // steps to the member Effects, then to its element 0. An empty path yields the root itself.
    const Json* at = &root;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            // std::stoul throws on an empty or non-numeric part and would accept "1x", so only
            // pure digits get through. Emptiness needs its own test because all_of is true for an
            // empty range.
            if (part.empty() || !std::all_of(part.begin(), part.end(), ::isdigit)) return nullptr;
            const std::size_t i = std::stoul(part);
            if (i >= at->size()) return nullptr;
            at = &(*at)[i];
        } else {
            // Parts remain but a plain value has nothing below it, so "Cards/0/ItemName/x" leads
            // nowhere.
            return nullptr;
        }
    }
    return at;
}

// Goes depth first. The root is passed down unchanged because references are resolved from the top
// of the document, while the path grows with each step.
void Walk(const Json& root, const Json& node, const std::string& where, Findings& out) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            const Json& e = node[i];
            // Applies only to array elements that are objects with an ID; those without one pass.
            // The integer test comes first because reading a string as a number would throw.
            if (e.is_object() && e.contains("ID") &&
                !(e["ID"].is_number_integer() && e["ID"].get<long long>() == static_cast<long long>(i)))
                out.Faults.push_back(where + "/" + std::to_string(i) + ": ID " + e["ID"].dump() +
                                     " is not its position");
            Walk(root, e, where + "/" + std::to_string(i), out);
        }
    } else if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            Walk(root, it.value(), where.empty() ? it.key() : where + "/" + it.key(), out);
    } else if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (!s.empty() && s[0] == '@') {
            const Json* target = Resolve(root, s.substr(1));
            // Resolving is not enough, the target must be an object: "@Effects" finds an array and
            // "@Cards/0/ItemName" a string, and both are faults.
            if (!target || !target->is_object()) out.Faults.push_back(where + ": " + s + " names no record");
        }
        // Type labels are several keys joined by ",".
        std::stringstream keys(s);
        std::string key;
        while (std::getline(keys, key, ','))
            if (key.rfind("Txt_", 0) == 0) out.TextKeys.insert(key);
    }
}

// The empty starting path makes reported places begin with the top-level key, without a slash.
Findings Check(const Json& doc) {
    Findings f;
    Walk(doc, doc, "", f);
    return f;
}

// Directory iteration has no specified order; sorting keeps failures in the same order on every
// run. A missing folder throws.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Order and repeats are ignored, as a translation may rearrange its sentence: "{1} of {0}" and
// "{0}: {1}, {0}" both give {0} and {1}.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex slot(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    return all;
}

} // namespace

// The checker itself: a small document with one fault of each kind.
TEST(ContentCheck, ReportsEachFaultOfABrokenDocument) {
    const Json doc = Json::parse(R"({
        "Effects": [ {"$kind": "Effect", "Key": "stat_luck"} ],
        "Cards": [
            {"ID": 0, "ItemName": "Txt_A", "ItemType": "Txt_B,Txt_C", "Effects": ["@Effects/0"]},
            {"ID": 5, "Effects": ["@Effects/1", "@Effects", "@Cards/0/ItemName", "@Nowhere/0"]}
        ],
        "Single": {"Owner": "@Cards/0"}
    })");
    const Findings f = Check(doc);
    const std::string all = Join(f.Faults);
    // One ID fault plus four references: an index past the end, an array, a string and an unknown
    // member. "@Effects/0" and "@Cards/0" resolve and add nothing.
    EXPECT_EQ(f.Faults.size(), 5u) << all;
    EXPECT_NE(all.find("Cards/1: ID 5 is not its position"), std::string::npos) << all;
    // "@Effects names" includes the next word of the message because "@Effects" alone would also
    // be found in "@Effects/1".
    for (const char* bad : {"@Effects/1", "@Effects names", "@Cards/0/ItemName", "@Nowhere/0"})
        EXPECT_NE(all.find(bad), std::string::npos) << bad << " not reported:\n" << all;
    EXPECT_EQ(f.TextKeys, (std::set<std::string>{"Txt_A", "Txt_B", "Txt_C"}));
}

TEST(ContentFiles, EveryJsonFileParsesAndKeepsIdsAtTheirPositions) {
    const std::vector<fs::path> files = JsonFiles(CONTENT);
    // Without this an empty folder would pass with nothing checked.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const Json doc = Load(file);
        ASSERT_FALSE(doc.is_null()) << file;
        const Findings f = Check(doc);
        // References are a feature of the databases; elsewhere only the ID rule applies.
        std::vector<std::string> ids;
        for (const auto& fault : f.Faults)
            if (fault.find(" is not its position") != std::string::npos) ids.push_back(fault);
        EXPECT_TRUE(ids.empty()) << file << ":\n" << Join(ids);
    }
}

TEST(ContentFiles, DatabaseReferencesResolveInsideTheirDocument) {
    for (const char* name : {"GameData", "ItemService", "GameStoreData", "ProgressData"}) {
        const fs::path file = CONTENT / "Singletons" / (std::string(name) + ".json");
        ASSERT_TRUE(fs::exists(file)) << file;
        // Here every fault counts, misplaced IDs as well as references.
        const Findings f = Check(Load(file));
        EXPECT_TRUE(f.Faults.empty()) << name << ":\n" << Join(f.Faults);
    }
}

TEST(ContentFiles, GameDataHoldsTheDefaultCharacterAndAWholeRun) {
    const Json game = Load(CONTENT / "Singletons" / "GameData.json");
    const Json& characters = game["AllCharacter"];
    ASSERT_TRUE(characters.is_array());
    // A record without a CardNumber reads as 0 and so cannot match.
    const bool found = std::any_of(characters.begin(), characters.end(),
                                   [](const Json& c) { return c.value("CardNumber", 0) == 1001; });
    EXPECT_TRUE(found) << "the character roster selects card 1001 by default";
    // Endless waves cycle through the authored waves 10 and up, and every difficulty times every wave.
    ASSERT_GE(game["AllWaveData"].size(), 20u);
    for (const Json& d : game["AllDifficulty"]) {
        // One time per wave: a MaxWave of 20 needs exactly 20 entries in LevelTime.
        EXPECT_EQ(d["LevelTime"].size(), static_cast<std::size_t>(d["MaxWave"].get<int>())) << d["ItemName"];
    }
    // Elite waves draw three different monsters.
    EXPECT_GE(Load(CONTENT / "Singletons" / "ItemService.json")["Elites"].size(), 3u);
}

TEST(ContentFiles, EveryTextKeyOfTheDatabasesIsTranslatedInEveryLanguage) {
    std::set<std::string> used;
    for (const fs::path& file : JsonFiles(CONTENT / "Singletons")) {
        const Findings f = Check(Load(file));
        used.insert(f.TextKeys.begin(), f.TextKeys.end());
    }
    ASSERT_FALSE(used.empty());
    // Through the game's own loader, so a file it would refuse fails here too.
    zv::Localization::Reset();
    // The root has to be set before loading, and the language before its terms are asked for.
    zv::Content::SetRoot(CONTENT);
    ASSERT_TRUE(zv::Localization::LoadFromContent());
    for (const char* lang : LANGUAGES) {
        ASSERT_TRUE(zv::Localization::HasLanguage(lang)) << lang;
        zv::Localization::SetLanguage(lang);
        std::vector<std::string> missing;
        for (const std::string& key : used)
            if (!zv::Localization::HasTerm(key)) missing.push_back(key);
        EXPECT_TRUE(missing.empty()) << lang << " lacks:\n" << Join(missing);
    }
    zv::Localization::Reset();
}

// A term translated in one language only, or with other placeholders, shows raw or drops a
// number in the other.
TEST(ContentFiles, LanguagesHaveTheSameTermsAndPlaceholders) {
    const Json en = Load(CONTENT / "texts" / "en.json");
    std::vector<std::string> faults;
    for (const char* lang : LANGUAGES) {
        // Compared as a string_view so that the characters are compared, not two pointers.
        if (std::string_view(lang) == "en") continue;
        const Json other = Load(CONTENT / "texts" / (std::string(lang) + ".json"));
        for (auto it = en.begin(); it != en.end(); ++it) {
            // Presence is tested first because the placeholder comparison reads the term from the
            // other document.
            if (!other.contains(it.key())) {
                faults.push_back(it.key() + ": not in " + lang);
            } else if (Placeholders(it.value().get<std::string>()) !=
                       Placeholders(other[it.key()].get<std::string>())) {
                faults.push_back(it.key() + ": placeholders differ in " + lang);
            }
        }
        // The loop above finds only terms the other language lacks; this one finds those en lacks.
        for (auto it = other.begin(); it != other.end(); ++it)
            if (!en.contains(it.key())) faults.push_back(it.key() + ": only in " + lang + ", not in en");
    }
    EXPECT_TRUE(faults.empty()) << Join(faults);
}
