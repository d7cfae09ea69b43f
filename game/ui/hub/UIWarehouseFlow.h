#pragma once
#include "engine/core/Routine.h"

// The hub's side of the run flow: its screen loads with the other in-run screens (as an
// overlay over the HUD) and it fills the run flow's hub slots. Once per process, and again
// after the slots were dropped (tests).
void InstallWarehouseFlow();
// Loads the hub through the screen manager and adds it as an overlay.
zv::Routine LoadWarehouse();
