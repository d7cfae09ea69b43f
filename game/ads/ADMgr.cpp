#include "game/ads/ADMgr.h"

#include "engine/core/Log.h"

void ADMgr::InitSDK(std::string_view jsonConfig) {
    m_Received.emplace_back(jsonConfig);
    if (m_Initialized || jsonConfig.empty()) return;
    m_Config = std::string(jsonConfig);
    m_Initialized = true;
    zv::Log::InfoF("ADMgr: started with a configuration of {} bytes", m_Config.size());
}
