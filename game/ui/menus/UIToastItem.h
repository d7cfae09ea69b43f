#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Text;
}

// One toast object of the toast screen: its message line.
class UIToastItem : public zv::UiBehaviour {
public:
    zv::Ref<zv::Text> text;
    void SetText(std::string_view title);
};
