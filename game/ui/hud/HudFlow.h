#pragma once

// Joins the in-run face to the game scene's run flow: the hand-over (the render camera and the
// local player's references, read from the scene's GameManager) and the flow's slots for the
// in-run screens (loading the HUD at the start of a run and handing it to the local player,
// the HUD's page, the harvest texts, the scene's end). Slots another screen filled first are
// kept and run after the HUD's. The game scene's builder calls it before it builds the scene;
// calling again changes nothing.
void InstallHudFlow();
