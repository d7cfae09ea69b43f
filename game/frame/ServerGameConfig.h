#pragma once

// The settings of the run being prepared or played. The menus set them before
// a run; each return to the menu scene puts them back to Single, off, off.
class ServerGameConfig {
public:
    enum class GameMode : int { Single = 0, Cooperation = 1, Live = 2 };

    GameMode mGameMode = GameMode::Single;
    // Live mode: player projectiles travel a shorter distance beyond their weapon's range.
    bool OpenManualAim = false;
    // Live mode: the local player's attacks reach AI players.
    bool mOpenFriendHurt = false;

    bool OpenFriendHurt() const { return mOpenFriendHurt; }
    void SetOpenFriendHurt(bool value) { mOpenFriendHurt = value; }

    // The one record, for the whole process.
    static ServerGameConfig* Instance();

private:
    static ServerGameConfig _ins;
};
