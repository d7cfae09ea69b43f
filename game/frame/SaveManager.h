#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/GameSave.h"
#include "game/frame/PlayerSave.h"
#include "game/frame/SingletonComponent.h"

// The one keeper of the profile ("save") and of the Single run's snapshot ("GameSave"). It
// reads both when it wakes, holds them in memory and writes them only when asked. It lives in
// the keep-alive scene; a second keeper brought by a later scene destroys itself without
// touching the store.
//
// The record operations work on a keeper that is not in any scene too (tests, tools).
class SaveManager : public SingletonComponent<SaveManager> {
public:
    // Where a stored text that cannot be read is kept, so a new record never overwrites it.
    static constexpr std::string_view SAVE_BACKUP_KEY = "save.corrupt";
    static constexpr std::string_view GAME_SAVE_BACKUP_KEY = "GameSave.corrupt";

    // The profile in memory; screens change it and then call Save.
    PlayerSave state;
    // The stored run snapshot, or none.
    std::optional<GameSave> GameSaveData;

    // Writes `state` under "save". False (the store logs why) when it did not reach the file;
    // `state` is kept, so the next Save writes it again.
    bool Save();
    // A profile with the defaults, stored at once.
    bool NewSave();
    // The stored profile, or a new one when there is none. A text that cannot be read is kept
    // under SAVE_BACKUP_KEY (one log line) and a new profile is started. A text with fields that
    // cannot be read is damage too: it is kept under SAVE_BACKUP_KEY (one log line naming the
    // fields), the fields that read are loaded and the others keep their defaults.
    void Load();
    // The stored snapshot, when there is one the hub can resume. A text that cannot be read, or
    // with a field that cannot be read, is moved to GAME_SAVE_BACKUP_KEY; one whose offers are
    // fewer than the hub shows is ignored. Each case writes one log line and leaves GameSaveData
    // none.
    void LoadGameData();
    // Keeps a copy of `save` and stores its text; nothing (and true) for none. False when the
    // text did not reach the file; the copy in memory is kept.
    bool SaveGameData(const GameSave* save);
    void DeleteGameData();

    // The records as XML text and back. Deserialize gives none (with the reason in `error`)
    // for text that is not XML or whose root is not the record's name; the members whose value
    // could not be read (kept at their defaults) are listed in `unreadable`, which the caller then
    // reports; without it each is logged as it is met.
    static std::string Serialize(const PlayerSave& record);
    static std::string Serialize(const GameSave& record);
    template <class T>
    static std::optional<T> Deserialize(std::string_view text, std::string* error = nullptr,
                                        std::vector<std::string>* unreadable = nullptr);

    // Per-card progress keys: `name` is the card's ItemName.
    static void UpdateLockState(std::string_view name, int value);
    static int GetLockState(std::string_view name);
    // Raises the best won difficulty level; never lowers it.
    static void UpdateCharacterMaxLevel(std::string_view name, int level);
    // The endless record: a higher difficulty wins whatever its wave, the same difficulty
    // only with a higher wave.
    static void UpdateEndLessMaxLevel(std::string_view name, int level, int Diff);
    static void SaveCardLevelUp(std::string_view name, int level);

protected:
    // The registered keeper reads the store and goes to the keep-alive scene.
    void OnSingletonAwake() override;
};

extern template std::optional<PlayerSave> SaveManager::Deserialize<PlayerSave>(std::string_view, std::string*,
                                                                               std::vector<std::string>*);
extern template std::optional<GameSave> SaveManager::Deserialize<GameSave>(std::string_view, std::string*,
                                                                           std::vector<std::string>*);
