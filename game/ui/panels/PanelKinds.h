#pragma once

// Lets screen assets name the in-run panels and the card slot: "UIItemBase",
// "ItemStatsPanel", "UICardList", "UIPlayerAttributes" and "UIMenuPause". Part of
// RegisterGameUiKinds; calling again does nothing.
void RegisterPanelKinds();
