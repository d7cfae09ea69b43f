#pragma once

// Lets screen assets name the menu scene's components: "UIChoicePage", "OnTouchEvent",
// "UIPlayerInfo", "UIPlayerItem", "MenuUI", "MixModeTips", "Navigation" and "MenuSettings".
// Part of RegisterGameUiKinds; calling again does nothing.
void RegisterMenuKinds();
