#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/SingletonComponent.h"

// The advert manager of the configuration scene. Until the ad networks are wired in it
// only keeps the configuration it is started with, so a run can show what it was given.
class ADMgr : public SingletonComponent<ADMgr> {
public:
    // Once per process: the first call with a non-empty text is kept, later ones do nothing.
    void InitSDK(std::string_view jsonConfig);

    bool IsInitialized() const { return m_Initialized; }
    // Every text handed to InitSDK, in order (also those that did nothing).
    const std::vector<std::string>& ReceivedConfigs() const { return m_Received; }
    const std::string& Config() const { return m_Config; }

private:
    std::vector<std::string> m_Received;
    std::string m_Config;
    bool m_Initialized = false;
};
