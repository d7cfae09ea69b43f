#pragma once
#include <string>
#include <vector>

namespace zv::sim {

// How a unit's advert reaches the screen.
enum class AdForm {
    ShowFromCache,     // show answers true and plays the cached advert, false without one
    LoadAndShow,       // the load call itself shows the advert once it is loaded
    ShowWithoutResult, // show plays the cached advert and answers nothing
};

// One advert kind of a network's bridge, as the network answers it: its target object,
// its bridge methods and the message of each result. An empty name: no such method or
// message.
struct AdUnitTable {
    std::string Unit; // the scene object its messages go to
    std::string Load, Show, Cache, Close;
    int PositionArg = 0; // the load argument that holds the position id; -1 none
    AdForm Form = AdForm::ShowFromCache;
    std::string Loaded, LoadFailed, Shown, ShowFailed, Completed, Skipped, Clicked, Closed;
};

struct AdBridgeTable {
    std::string ClassName;
    std::vector<std::string> Plain; // accepted and answered with nothing (bind, enableDebug, ...)
    std::vector<AdUnitTable> Units;
};

AdBridgeTable CsjTable();
AdBridgeTable GdtTable();
AdBridgeTable KsTable();
AdBridgeTable XiaomiTable();
AdBridgeTable HuaweiTable();
AdBridgeTable LgTable();
AdBridgeTable MetaAdTable();
AdBridgeTable AdUnionTable();

} // namespace zv::sim
