/*
 * Turns the JSON fields of a screen asset into configured interface components. Each maker adds
 * its component to the given object, reads plain values straight into it, and hands references to
 * the context with a callback that stores what was found. Bad fields are reported through the
 * context and do not change the maker's result, which is true. The registration function enters
 * the makers under their names, then calls the registration of the other screens. The callbacks
 * hold raw pointers to the new component, so it must outlive them.
 */
#include "game/ui/GameUiKinds.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/ADBuyUI.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/NetCheck.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "game/ui/hub/UIGameReward.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hud/HudKinds.h"
#include "game/ui/menus/GamePass.h"
#include "game/ui/menus/LevelUp.h"
#include "game/ui/menus/MenuKinds.h"
#include "game/ui/menus/MenuWeapon.h"
#include "game/ui/menus/RealName.h"
#include "game/ui/menus/UIFeedBack.h"
#include "game/ui/panels/PanelKinds.h"
#include "game/ui/panels/UIGameFinish.h"
#include "game/ui/startup/GameScenes.h"
#include "game/ui/teach/TeachUi.h"

namespace {

using Json = zv::UiAssetContext::Json;

// A reference to a component of type T on the element the path names; a missing
// component fails the asset with a line naming the field.
template <class T, class Set> void RefTo(zv::UiAssetContext& ctx, const Json& f, const char* key, Set set) {
    // The callback looks for T on the object the path led to and runs set only when T is there, so
    // the setters need no null check. It keeps key as a bare pointer, which suits the string
    // literals the makers pass.
    ctx.Reference(f, key, [&ctx, key, set](zv::GameObject& target) {
        if (T* t = target.GetComponent<T>())
            set(t);
        else
            ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                      "\" has no such component");
    });
}

// A list of references, in order; missing entries stay empty so the indices hold.
template <class T>
void RefList(zv::UiAssetContext& ctx, const Json& f, const char* key, std::vector<zv::Ref<T>>& out) {
    // A missing field leaves out as it was, while an empty list clears it.
    auto it = f.find(key);
    if (it == f.end()) return;
    if (!it->is_array()) {
        ctx.Error(std::string("field \"") + key + "\" should be a list of paths");
        return;
    }
    // Every slot exists before the first reference is asked for. The callbacks write into out by
    // index, so it must keep its size and stay in place until they have run. With three paths of
    // which the second has no T, slot 1 stays empty and slot 2 still takes the third.
    out.assign(it->size(), {});
    for (std::size_t i = 0; i < it->size(); ++i) {
        // Reference takes an object and a field name, so each entry is wrapped in an object with
        // that one field; an error then carries the list's own name.
        Json one = Json::object();
        one[key] = (*it)[i];
        RefTo<T>(ctx, one, key, [&out, i](T* t) { out[i] = zv::Ref<T>(t); });
    }
}

void ReadSprite(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::UiSprite& out) {
    // Starts from the current path, so the sprite keeps it if Read leaves the string alone. The
    // sprite is rebuilt either way, which resets everything but the path.
    std::string path = out.Path;
    ctx.Read(f, key, path);
    out = zv::UiSprite{path, {}, false};
}

void ReadColors(zv::UiAssetContext& ctx, const Json& f, const char* key, std::vector<zv::Color>& out) {
    auto it = f.find(key);
    if (it == f.end()) return;
    if (!it->is_array()) {
        ctx.Error(std::string("field \"") + key + "\" should be a list of colours");
        return;
    }
    // Cleared only once the field is known to be a list, so a missing or mistyped field keeps the
    // colours already there.
    out.clear();
    for (const Json& c : *it) {
        zv::Color color;
        if (!zv::UiAssetContext::ParseColor(c, color)) {
            ctx.Error(std::string("field \"") + key + "\" holds something that is not a colour");
            // Stops at the first bad entry and keeps those before it: if the second of three
            // colours is bad, one colour remains.
            return;
        }
        out.push_back(color);
    }
}

bool MakeSelectButton(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* b = o.AddComponent<UISelectButton>();
    RefTo<zv::Image>(ctx, f, "bg", [b](zv::Image* i) { b->bg = zv::Ref<zv::Image>(i); });
    RefTo<zv::Text>(ctx, f, "text", [b](zv::Text* t) { b->text = zv::Ref<zv::Text>(t); });
    ReadColors(ctx, f, "colorBg", b->colorBg);
    ReadColors(ctx, f, "colorText", b->colorText);
    RefList(ctx, f, "images", b->images);
    if (auto it = f.find("sprites"); it != f.end()) {
        if (!it->is_array()) {
            ctx.Error("field \"sprites\" should be a list of sprite paths");
        } else {
            for (const Json& s : *it) {
                if (!s.is_string()) {
                    ctx.Error("field \"sprites\" holds something that is not a sprite path");
                    // The paths before the bad entry stay in the list.
                    break;
                }
                b->sprites.push_back(zv::UiSprite{s.get<std::string>(), {}, false});
            }
        }
    }
    return true;
}

bool MakeButtonLook(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* l = o.AddComponent<UIButtonLook>();
    // When these two references stay empty, UIButtonLook::Refresh uses the components on its own
    // object.
    RefTo<zv::Selectable>(ctx, f, "control",
                          [l](zv::Selectable* s) { l->Control = zv::Ref<zv::Selectable>(s); });
    RefTo<zv::Image>(ctx, f, "target", [l](zv::Image* i) { l->Target = zv::Ref<zv::Image>(i); });
    ReadSprite(ctx, f, "normal", l->Normal);
    ReadSprite(ctx, f, "hover", l->Hover);
    ReadSprite(ctx, f, "pressed", l->Pressed);
    ReadSprite(ctx, f, "disabled", l->Disabled);
    return true;
}

bool MakeKeyBinding(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* k = o.AddComponent<UIKeyBinding>();
    // The names stand in the order of UIKeyBindingType, Back = 0 and Confirm = 1; keep the two in
    // step.
    ctx.ReadEnum(f, "key", k->Key, {"Back", "Confirm"});
    RefTo<zv::Button>(ctx, f, "target", [k](zv::Button* b) { k->Target = zv::Ref<zv::Button>(b); });
    ctx.Read(f, "fallback", k->Fallback);
    return true;
}

bool MakeClickSound(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* s = o.AddComponent<ButtonClickSound>();
    ctx.ReadEnum(f, "type", s->iSFXType, {"Click", "Close", "Other"});
    return true;
}

bool MakeNetCheck(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* n = o.AddComponent<NetCheck>();
    // Without a canvas group NetCheck still tracks the network but has nothing to raise or lower.
    RefTo<zv::CanvasGroup>(ctx, f, "canvas",
                           [n](zv::CanvasGroup* g) { n->m_Canvas = zv::Ref<zv::CanvasGroup>(g); });
    RefTo<zv::Image>(ctx, f, "back", [n](zv::Image* i) { n->m_Back = zv::Ref<zv::Image>(i); });
    return true;
}

bool MakeScrollView(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* s = o.AddComponent<ScrollViewNoDrag>();
    ctx.Read(f, "horizontal", s->Horizontal);
    ctx.Read(f, "vertical", s->Vertical);
    ctx.ReadEnum(f, "movementType", s->Movement, {"Unrestricted", "Elastic", "Clamped"});
    ctx.Read(f, "elasticity", s->Elasticity);
    ctx.Read(f, "inertia", s->Inertia);
    ctx.Read(f, "decelerationRate", s->DecelerationRate);
    ctx.Read(f, "scrollSensitivity", s->ScrollSensitivity);
    ctx.ReadEnum(f, "horizontalScrollbarVisibility", s->HorizontalVisibility,
                 {"Permanent", "AutoHide", "AutoHideAndExpandViewport"});
    ctx.ReadEnum(f, "verticalScrollbarVisibility", s->VerticalVisibility,
                 {"Permanent", "AutoHide", "AutoHideAndExpandViewport"});
    ctx.Read(f, "horizontalScrollbarSpacing", s->HorizontalScrollbarSpacing);
    ctx.Read(f, "verticalScrollbarSpacing", s->VerticalScrollbarSpacing);
    // Content and viewport are taken as rect transforms, without RefTo's component check. The
    // scrollbars below go through RefTo, so an object without a Scrollbar is reported.
    ctx.Reference(f, "content", [s](zv::GameObject& t) { s->SetContent(zv::RectTransform::Of(t)); });
    ctx.Reference(f, "viewport", [s](zv::GameObject& t) { s->SetViewport(zv::RectTransform::Of(t)); });
    RefTo<zv::Scrollbar>(ctx, f, "horizontalScrollbar",
                         [s](zv::Scrollbar* b) { s->SetHorizontalScrollbar(b); });
    RefTo<zv::Scrollbar>(ctx, f, "verticalScrollbar", [s](zv::Scrollbar* b) { s->SetVerticalScrollbar(b); });
    return true;
}

bool MakeGrid(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* g = o.AddComponent<MyGridLayout>();
    ctx.Read(f, "padding", g->Padding);
    ctx.Read(f, "childAlignment", g->ChildAlignment);
    ctx.Read(f, "cellSize", g->CellSize);
    ctx.Read(f, "spacing", g->Spacing);
    ctx.ReadEnum(f, "startCorner", g->StartCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    ctx.ReadEnum(f, "startAxis", g->StartAxis, {"Horizontal", "Vertical"});
    ctx.ReadEnum(f, "constraint", g->ConstraintKind, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    ctx.Read(f, "constraintCount", g->ConstraintCount);
    // Keeps the count at 1 or more whatever the asset says: 0 and -2 both become 1.
    if (g->ConstraintCount < 1) g->ConstraintCount = 1;
    ctx.Read(f, "lineFeedNum", g->LineFeedNum);
    return true;
}

} // namespace

void RegisterGameUiKinds() {
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UISelectButton", MakeSelectButton}, {"UIButtonLook", MakeButtonLook},
        {"UIKeyBinding", MakeKeyBinding},     {"ButtonClickSound", MakeClickSound},
        {"NetCheck", MakeNetCheck},           {"ScrollViewNoDrag", MakeScrollView},
        {"MyGridLayout", MakeGrid},
    };
    // Names already registered are skipped, so a repeated call does not enter these again. The
    // check covers this table only, not the calls below it.
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
    ADBuyUI::RegisterKind();
    RegisterPanelKinds();
    RegisterTeachUi();
    RegisterHudKinds();
    RegisterMenuKinds();
    GameScenes::RegisterScreenKinds();
    LevelUp::RegisterKind();
    MenuWeapon::RegisterKind();
    RealName::RegisterKind();
    UIFeedBack::RegisterKind();
    STORE::GamePass::RegisterKind();
    UIGameFinish::RegisterKinds();
    UIGameReward::RegisterKind();
    UIWarehouse::RegisterKind();
}
