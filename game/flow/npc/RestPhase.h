#pragma once

// The rest phase as the run flow opens it when no lottery screen takes over: the shop
// keeper drops in, the level keeper too while levels wait for their choices, and the
// portal stands ready.
class RestPhase {
public:
    static void Open();
};
