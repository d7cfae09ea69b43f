#include "engine/core/Ref.h"

namespace zv {

// Slot 0 stays unused so that a zero handle is never alive.
std::vector<std::uint32_t> RefTable::s_Generations{0};
std::vector<std::uint32_t> RefTable::s_Free;

RefHandle RefTable::Acquire() {
    if (!s_Free.empty()) {
        std::uint32_t i = s_Free.back();
        s_Free.pop_back();
        return {i, s_Generations[i]};
    }
    s_Generations.push_back(1);
    return {static_cast<std::uint32_t>(s_Generations.size() - 1), 1};
}

void RefTable::Release(RefHandle h) {
    if (!Alive(h)) return;
    // Skip generation 0 on wrap so a default handle's generation never matches.
    if (++s_Generations[h.Index] == 0) s_Generations[h.Index] = 1;
    s_Free.push_back(h.Index);
}

} // namespace zv
