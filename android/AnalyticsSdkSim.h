#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/android/AnalyticsSdk.h"

namespace zv::sim {

// The simulated analytics SDK. Every call becomes one line, kept for tests and
// appended to a file in the data folder when one is set. The app key is never
// written: a start records only its channel.
class AnalyticsSdkSim : public AnalyticsSdk {
public:
    void Start(std::string_view appKey, std::string_view channel) override;
    void SetLogEnabled(bool on) override;
    void Event(std::string_view id) override;
    void Event(std::string_view id, std::string_view label) override;
    void SetUserLevel(int level) override;
    void UseItem(std::string_view itemId, int count, double price) override;
    void StartLevel(std::string_view name) override;
    void FinishLevel(std::string_view name) override;
    void FailLevel(std::string_view name) override;

    // Lines are appended here from now on (empty: memory only).
    void SetFile(std::filesystem::path file) { m_File = std::move(file); }
    const std::filesystem::path& File() const { return m_File; }
    bool Started() const { return m_Started; }

    struct Record {
        std::string Id;
        std::string Label; // empty for an event without a label
    };
    const std::vector<Record>& Events() const { return m_Events; }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    void Write(std::string line);
    std::filesystem::path m_File;
    bool m_Started = false;
    std::vector<Record> m_Events;
    std::vector<std::string> m_Lines;
};

} // namespace zv::sim
