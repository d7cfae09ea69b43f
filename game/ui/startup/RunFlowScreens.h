#pragma once

// The in-run screens' side of the game scene: the floating texts and the stick, the slots
// through which the HUD sees the scene's camera and local player, and the run flow's reach
// into the screens (the HUD loaded at the start of a run, its page state, harvest numbers).
class RunFlowScreens {
public:
    // Called by the game scene's builder after the run flow's parts exist.
    static void Build();
};
