#pragma once
#include <span>
#include <string_view>

#include "game/ads/EADSDKType.h"

class IADManager;

// One advert adapter class: its exact name (as the configuration names it), its code, and
// how to reach its one instance (made on demand).
struct ADClassEntry {
    std::string_view Name;
    EADSDKType Code;
    IADManager* (*Instance)();
};

// The fixed table of every advert adapter class. The configuration can register only
// these, and the policy reaches adapters through the same table.
class ADClassTable {
public:
    static std::span<const ADClassEntry> All();
    static const ADClassEntry* FindByName(std::string_view name);
    static const ADClassEntry* FindByCode(EADSDKType code);
};
