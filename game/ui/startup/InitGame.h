#pragma once
#include "engine/core/Component.h"

// The menu scene's start: a new player gets a nickname, the run settings go back to
// Single mode and the run set-up page opens (with the tab bar when the configuration
// asks for it).
class InitGame : public zv::Component {
public:
    // True until the menu scene is entered for the first time in this process.
    static bool IsFirstGameLogin;

    void EnterGame();

protected:
    void Start() override;
};
