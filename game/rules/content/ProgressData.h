#pragma once
#include <memory>
#include <string_view>

#include "game/frame/SignletonsDataBase.h"
#include "game/rules/records/EnemyScaling.h"

namespace zv {
class GraphReader;
}

// The content database of the base monster multipliers, loaded from "Singletons/ProgressData".
class ProgressData : public SignletonsDataBase<ProgressData> {
public:
    ::EnemyScaling EnemyScaling;

    static std::shared_ptr<ProgressData> FromText(std::string_view text, std::string_view document);

    void Describe(zv::GraphReader& r);
};
