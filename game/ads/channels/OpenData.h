#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class RawImage;
}

namespace WX_CODE {

// The holder of the friends' ranking picture; nothing draws into it on these platforms.
class OpenData : public zv::Component {
public:
    zv::Ref<zv::RawImage> m_RawImage;
};

} // namespace WX_CODE
