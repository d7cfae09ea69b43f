/*
 * Reads a cosmetic sprite's record and loads its image when first asked for.
 */
#include "game/rules/cards/AppearanceData.h"

#include "engine/content/Assets.h"
#include "engine/content/GraphReader.h"
#include "game/frame/ExtensionsStatic.h"

// The item name is passed empty because this record has none, unlike cards, which pass their
// ItemName.
std::shared_ptr<zv::ImageAsset> AppearanceData::Sprite() {
    if (!m_Sprite) m_Sprite = ExtensionsStatic::GetAssestWithPath<zv::ImageAsset>(SpritePath, ".png", "");
    return m_Sprite;
}

void AppearanceData::Describe(zv::GraphReader& r) {
    r.Field("CardNumber", CardNumber);
    r.Field("SpritePath", SpritePath);
    r.Field("Position", Position);
    r.Field("DisplayPriority", DisplayPriority);
    r.Field("Depth", Depth);
    r.Field("Remarks", Remarks);
}
