#include "game/adgate/Advertisement.h"

#include <utility>

#include "engine/store/Store.h"

bool Advertisement::NOAD = false;
const zv::EndOfFrame Advertisement::m_PlayADWaitFrame{};

bool Advertisement::ForeverNOAD() {
    return zv::Store::Instance().GetInt(FOREVER_NOAD_KEY, 0) == 1;
}

zv::Routine Advertisement::PlayAD(std::function<void()> callback) {
    // The pause is read once, at the start: a change during the wait does not stop it.
    if (NOAD || ForeverNOAD()) co_return;
    co_await m_PlayADWaitFrame;
    if (callback) callback();
}
