#pragma once

// Lets screen assets name the tutorial overlay ("UITeach", "UITeachItem") and gives the
// tutorial runner the screen manager (current screen, open and close by kind). Part of
// RegisterGameUiKinds; calling again does nothing more.
void RegisterTeachUi();
