/*
 * Writes a toast's message into its text widget, if set.
 */
#include "game/ui/menus/UIToastItem.h"

#include "engine/ui/widgets/Text.h"

void UIToastItem::SetText(std::string_view title) {
    if (zv::Text* t = text.Get()) t->SetText(title);
}
