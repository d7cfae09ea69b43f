#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/assets/UiAssetContext.h"

namespace zv {

class GameObject;

// The component kinds a screen asset may name: {"kind": "Image", ...fields}. Each kind adds
// its component to the element and reads its fields (and references) through the context.
//
// To add a kind, register a maker once at start-up, before the first asset is built:
//   UiKinds::Register("Badge", [](GameObject& obj, const UiAssetContext::Json& f, UiAssetContext& ctx) {
//       auto* b = obj.AddComponent<Badge>();
//       ctx.Read(f, "count", b->Count);
//       ctx.Reference(f, "icon", [b](GameObject& target) { b->SetIcon(target.GetComponent<Image>()); });
//       return true;
//   });
// A maker returns false (after ctx.Error) when the component cannot be made.
class UiKinds {
public:
    using Maker = bool (*)(GameObject& obj, const UiAssetContext::Json& fields, UiAssetContext& ctx);

    // False with a log line when the name is taken; the toolkit's own kinds are registered
    // on first use of the registry.
    static bool Register(std::string_view name, Maker maker);
    static Maker Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    // Every registered name, sorted.
    static std::vector<std::string> Names();
};

} // namespace zv
