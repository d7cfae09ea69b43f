/*
 * Binds the enemy scaling record to its content field and builds the object from text; a syntax
 * problem yields nullptr, while other reported problems still return the data.
 */
#include "game/rules/content/ProgressData.h"

#include <string>

#include "engine/content/GraphReader.h"
#include "engine/core/Log.h"

void ProgressData::Describe(zv::GraphReader& r) {
    r.Field("EnemyScaling", EnemyScaling);
}

std::shared_ptr<ProgressData> ProgressData::FromText(std::string_view text, std::string_view document) {
    auto data = std::make_shared<ProgressData>();
    const zv::GraphReport report = zv::LoadGraph(text, document, *data);
    if (report.Count(zv::GraphProblemKind::Syntax) > 0) return nullptr;
    return data;
}
