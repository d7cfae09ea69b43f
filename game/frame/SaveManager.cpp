/*
 * Moves the player profile and the run snapshot between memory and the store as XML text, and
 * updates per-card progress keys. On waking it loads the profile, then the snapshot, then marks
 * its owner to outlive scene changes. Damage is handled differently for the two: a profile keeps
 * whatever fields could be read, while a snapshot is taken whole or not at all. In both cases the
 * damaged text is copied to a backup key before its own key is rewritten or deleted.
 */
#include "game/frame/SaveManager.h"

#include <fmt/ranges.h>

#include "engine/content/XmlRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "game/frame/SaveData.h"

namespace {

// T supplies RECORD_NAME and Write. Deserialize asks for the same root name, so changing
// RECORD_NAME makes texts already stored unreadable.
template <class T> std::string SerializeRecord(const T& record) {
    zv::XmlRecordWriter writer(T::RECORD_NAME);
    zv::XmlElementWriter root = writer.Root();
    record.Write(root);
    return writer.Text();
}

} // namespace

void SaveManager::OnSingletonAwake() {
    Load();
    LoadGameData();
    zv::DontDestroyOnLoad(&Owner());
}

std::string SaveManager::Serialize(const PlayerSave& record) {
    return SerializeRecord(record);
}

std::string SaveManager::Serialize(const GameSave& record) {
    return SerializeRecord(record);
}

template <class T>
std::optional<T> SaveManager::Deserialize(std::string_view text, std::string* error,
                                          std::vector<std::string>* unreadable) {
    zv::XmlRecordReader reader;
    // A caller that asks for the unreadable members reports them, in one line.
    reader.LogEach = unreadable == nullptr;
    if (!reader.Parse(text, T::RECORD_NAME, error)) return std::nullopt;
    T record;
    record.Read(reader.Root());
    // Taken after Read, which is what meets the bad values.
    if (unreadable) *unreadable = reader.Unreadable();
    return record;
}

// The template's body is in this source file and the header declares these instantiations extern,
// so another record type needs its own pair of lines.
template std::optional<PlayerSave> SaveManager::Deserialize<PlayerSave>(std::string_view, std::string*,
                                                                        std::vector<std::string>*);
template std::optional<GameSave> SaveManager::Deserialize<GameSave>(std::string_view, std::string*,
                                                                    std::vector<std::string>*);

bool SaveManager::Save() {
    return zv::Store::Instance().SetString(SaveData::SAVE_KEY, Serialize(state));
}

bool SaveManager::NewSave() {
    // The old profile is replaced in memory before anything is written, so Load backs up a damaged
    // text before calling this.
    state = PlayerSave();
    zv::Log::Info("Creating new save file");
    return Save();
}

void SaveManager::Load() {
    zv::Store& store = zv::Store::Instance();
    // A missing key is a first start, not damage, so no backup is made and no error is logged.
    if (!store.HasKey(SaveData::SAVE_KEY)) {
        NewSave();
        return;
    }
    const std::string text = store.GetString(SaveData::SAVE_KEY);
    std::string error;
    std::vector<std::string> unreadable;
    if (std::optional<PlayerSave> record = Deserialize<PlayerSave>(text, &error, &unreadable)) {
        // `state` is replaced only once the whole text has parsed.
        state = std::move(*record);
        if (!unreadable.empty()) {
            // The next save writes the defaults over these fields: the original must survive it.
            store.SetString(SAVE_BACKUP_KEY, text);
            zv::Log::ErrorF("Stored profile has fields that cannot be read ({}); it is kept under \"{}\" and "
                            "those fields start at their defaults",
                            fmt::join(unreadable, ", "), SAVE_BACKUP_KEY);
        }
        return;
    }
    // The new profile must not be the only copy left: the damaged one may still be mended.
    store.SetString(SAVE_BACKUP_KEY, text);
    zv::Log::ErrorF(
        "Stored profile cannot be read ({}); it is kept under \"{}\" and a new profile is started", error,
        SAVE_BACKUP_KEY);
    NewSave();
}

void SaveManager::LoadGameData() {
    zv::Store& store = zv::Store::Instance();
    if (!store.HasKey(SaveData::GAME_SAVE_KEY)) return;
    const std::string text = store.GetString(SaveData::GAME_SAVE_KEY);
    std::string error;
    std::vector<std::string> unreadable;
    std::optional<GameSave> record = Deserialize<GameSave>(text, &error, &unreadable);
    // A run resumed with a field at its default is not the run that was stored.
    if (record && !unreadable.empty()) {
        error = fmt::format("fields that cannot be read: {}", fmt::join(unreadable, ", "));
        // Dropping the record sends it down the same path as text that did not parse, with the
        // field names as the reason.
        record.reset();
    }
    if (!record) {
        store.SetString(GAME_SAVE_BACKUP_KEY, text);
        // With the key gone, the next load finds no run and does not report the same damage again.
        store.DeleteKey(SaveData::GAME_SAVE_KEY);
        zv::Log::ErrorF("Stored run snapshot cannot be read ({}); it is kept under \"{}\" and the run cannot "
                        "be resumed",
                        error, GAME_SAVE_BACKUP_KEY);
        return;
    }
    // The hub rebuilds exactly this many offers and cards by index.
    if (record->ShopItems.size() < GameSave::HUB_SLOTS || record->UpgradeCards.size() < GameSave::HUB_SLOTS) {
        zv::Log::ErrorF(
            "Stored run snapshot holds {} shop offers and {} level-up cards, fewer than the {} the "
            "rest phase shows; the run cannot be resumed",
            record->ShopItems.size(), record->UpgradeCards.size(), GameSave::HUB_SLOTS);
        return;
    }
    GameSaveData = std::move(*record);
}

bool SaveManager::SaveGameData(const GameSave* save) {
    if (!save) return true;
    // Callers may pass the address of the held snapshot itself after changing it in place; the
    // copy is then skipped. Any other record is copied, so the caller keeps ownership of its own.
    if (!GameSaveData || &*GameSaveData != save) GameSaveData = *save;
    return zv::Store::Instance().SetString(SaveData::GAME_SAVE_KEY, Serialize(*GameSaveData));
}

void SaveManager::DeleteGameData() {
    zv::Store& store = zv::Store::Instance();
    // With nothing stored this returns early and leaves GameSaveData as it is.
    if (!store.HasKey(SaveData::GAME_SAVE_KEY)) return;
    store.DeleteKey(SaveData::GAME_SAVE_KEY);
    GameSaveData.reset();
}

void SaveManager::UpdateLockState(std::string_view name, int value) {
    SaveData::SetCardInt(name, SaveData::CARD_LOCK, value);
}

int SaveManager::GetLockState(std::string_view name) {
    return SaveData::GetCardInt(name, SaveData::CARD_LOCK);
}

void SaveManager::UpdateCharacterMaxLevel(std::string_view name, int level) {
    // A card with no stored level reads as -1, so even level 0 is recorded the first time.
    if (SaveData::GetCardInt(name, SaveData::CARD_LEVEL) < level)
        SaveData::SetCardInt(name, SaveData::CARD_LEVEL, level);
}

void SaveManager::UpdateEndLessMaxLevel(std::string_view name, int level, int Diff) {
    const int d = SaveData::GetCardInt(name, SaveData::CARD_END_LESS_DIFF);
    const int l = SaveData::GetCardInt(name, SaveData::CARD_END_LESS_LEVEL);
    // With difficulty 1 and level 20 stored, difficulty 2 at level 3 replaces the record and so
    // does difficulty 1 at level 21; difficulty 0 at level 50 does not. Both defaults are -1, so a
    // first result at difficulty 0 is kept.
    if (d < Diff || (d == Diff && l < level)) {
        // Both keys are written together, since the level means something only with its
        // difficulty.
        SaveData::SetCardInt(name, SaveData::CARD_END_LESS_DIFF, Diff);
        SaveData::SetCardInt(name, SaveData::CARD_END_LESS_LEVEL, level);
    }
}

// Overwrites without comparing, so unlike UpdateCharacterMaxLevel it can lower the stored value.
void SaveManager::SaveCardLevelUp(std::string_view name, int level) {
    SaveData::SetCardInt(name, SaveData::CARD_LEVEL_UP, level);
}
