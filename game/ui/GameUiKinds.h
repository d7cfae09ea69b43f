#pragma once

// Lets screen assets name the game's own interface components: "UISelectButton",
// "UIButtonLook", "UIKeyBinding", "ButtonClickSound", "NetCheck", "ScrollViewNoDrag",
// "MyGridLayout", the revive offer's "ADBuyUI", and the screens' own (GameScenes::RegisterScreenKinds). Call
// once at start-up, before the first screen is built; calling again does nothing.
void RegisterGameUiKinds();
