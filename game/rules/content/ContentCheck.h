#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class GameData;
class GameStoreData;
class ItemService;
class ProgressData;

// What is wrong with the game's content databases and texts: every reference resolves,
// every ID is its position, the default character 1001 exists, every character and weapon
// has each upgrade level the rosters sell, and every text key the content, the code and the
// screen assets use exists, with words, in each of the offered languages (LanguageDic), as
// does every key any one of them holds.
class ContentCheck {
public:
    // Levels 1 to 10 can be bought for a character or a weapon.
    static constexpr int UPGRADE_LEVELS = 10;
    // Endless runs cycle through the authored waves from the eleventh on.
    static constexpr std::size_t ENDLESS_WAVES = 20;

    struct Fault {
        std::string Text;
        // The loader already logged it while reading the document.
        bool LoggedByLoad = false;
    };

    struct Result {
        std::vector<Fault> Faults;
        // The databases as read, renumbered and ready for play; null when missing or unreadable.
        std::shared_ptr<GameData> Game;
        std::shared_ptr<GameStoreData> Store;
        std::shared_ptr<ProgressData> Progress;
        std::shared_ptr<ItemService> Items;

        bool Ok() const { return Faults.empty(); }
        // One line per fault, in the order found.
        std::string Text() const;
    };

    // The text keys of each language that could be read, and the missing keys told so far:
    // each is told once per language, naming its first user.
    struct Texts {
        struct Language {
            std::string Code;
            // Keys with words; a key whose text is blank is in Empty instead.
            std::unordered_set<std::string> Keys;
            std::unordered_set<std::string> Empty;
        };
        std::vector<Language> Languages;
        std::unordered_set<std::string> Told;
    };

    // Reads and checks every database and text file under the current content root.
    static Result Run();

    // At start-up: runs the check, logs each fault once (the loader has logged the load faults
    // already) and keeps the databases that could be read as the game's, so nothing is read
    // twice. A missing database stays missing; its readers get nothing, never a crash.
    // The number of faults.
    static int CheckAtStartup();

    // The checks past loading, on databases already read (before they are renumbered), against
    // the languages whose texts could be read.
    static void CheckGameData(const GameData& data, Texts& texts, std::vector<Fault>& out);
    static void CheckStoreData(const GameStoreData& store, const GameData* data, Texts& texts,
                               std::vector<Fault>& out);
    // The keys the code translates itself: interface texts, card type and stat names, the
    // weapon tooltip's labels, the menus' texts.
    static void CheckCodeKeys(Texts& texts, std::vector<Fault>& out);
    // Every term a screen asset under ui/ names (its "UiLocalizedText" components).
    static void CheckScreenTerms(Texts& texts, std::vector<Fault>& out);
    // Every key one language holds, in every other: a text one language lacks shows raw there.
    static void CheckSameKeys(Texts& texts, std::vector<Fault>& out);
    // What the content offers a player, past what loads and plays: every effect kind of the
    // rules on some card, every weapon class in at least two weapons (so a set bonus does not
    // need copies), and every weapon recommending level-ups past tier 1 (the only ones the
    // shop marks from wave 13), and every structure template of the content folder placed by
    // some item. Not run at start-up: a content may be small on purpose.
    static void CheckDesign(const GameData& data, std::vector<Fault>& out);
    static void CheckItemService(const ItemService& items, const GameData* data, Texts& texts,
                                 std::vector<Fault>& out);
};
