#pragma once

// Lets screen assets name the in-run face: "UIPlayerBank", "UIProgressBar", "TipManager",
// "UIJoystick" and "DamageVignette". Part of RegisterGameUiKinds; calling again does nothing.
void RegisterHudKinds();
