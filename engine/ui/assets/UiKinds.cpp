/*
 * Maps the component kind names used in screen assets to makers, functions that add the component
 * to an object and fill it from the JSON fields. A typical maker starts from the component's
 * current value, lets the context overwrite it if the key is present, and passes it back through
 * the setter, so absent keys keep the component's defaults. References to other elements are only
 * queued here and reach their setters when the context resolves them. Built-in kinds and those
 * added through Register share one table, which Find and Names read.
 */
#include "engine/ui/assets/UiKinds.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiLocalizedText.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiShine.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/RectMask.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace zv {

namespace {

using Json = UiAssetContext::Json;

// Together with std::equal_to<>, is_transparent lets the table be searched with a string_view
// without first building a std::string.
struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, UiKinds::Maker, Hash, std::equal_to<>>;

// Colour and raycast flag are read into locals because they sit behind accessors, which a reader
// taking a reference cannot write through.
void ReadGraphic(UiGraphic& g, const Json& f, UiAssetContext& ctx) {
    Color c = g.GetColor();
    ctx.Read(f, "color", c);
    g.SetColor(c);
    bool raycast = g.RaycastTarget();
    ctx.Read(f, "raycastTarget", raycast);
    g.SetRaycastTarget(raycast);
}

// Queues a reference to a component of type T and passes it to a setter once the tree is built.
// The component at self and the key text are held as bare pointers until then, so both must
// outlive the wait; the keys here are string literals. A target without a T fails the asset and
// leaves the setter uncalled.
template <class T>
void RefComponent(UiAssetContext& ctx, const Json& f, const char* key, void (*set)(T*, void*), void* self) {
    ctx.Reference(f, key, [set, self, key, &ctx](GameObject& target) {
        T* t = target.GetComponent<T>();
        if (!t) {
            ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                      "\" has no such component");
            return;
        }
        set(t, self);
    });
}

void ReadSelectable(Selectable& s, const Json& f, UiAssetContext& ctx) {
    bool on = s.Interactable();
    ctx.Read(f, "interactable", on);
    s.SetInteractable(on);
    // The position in the list is cast to the enum, so "None" is 0 and "ColorTint" is 1. The same
    // holds for the other name lists in this table: their order must match the enum's declaration.
    ctx.ReadEnum(f, "transition", s.TransitionKind, {"None", "ColorTint"});
    // The pointer goes in as Selectable* and must be cast back to exactly that type. Casting the
    // void* straight to a derived class could give a wrong address if the base does not sit at its
    // start.
    RefComponent<UiGraphic>(
        ctx, f, "targetGraphic",
        [](UiGraphic* g, void* p) { static_cast<Selectable*>(p)->SetTargetGraphic(g); }, &s);
}

// The rectangle counterpart of RefComponent. RectTransform has its own lookup, and the setter
// receives the result as it is, null included.
void ReadRect(UiAssetContext& ctx, const Json& f, const char* key, void (*set)(RectTransform*, void*),
              void* self) {
    ctx.Reference(f, key, [set, self](GameObject& target) { set(RectTransform::Of(target), self); });
}

// Padding and alignment are public fields, so the context writes them in place and no setter runs.
void ReadLayoutGroup(LayoutGroup& g, const Json& f, UiAssetContext& ctx) {
    ctx.Read(f, "padding", g.Padding);
    ctx.Read(f, "childAlignment", g.ChildAlignment);
}

// Shared by the horizontal and vertical groups, which accept the same fields; the axis comes from
// the component class alone.
void ReadLine(HorizontalOrVerticalLayoutGroup& g, const Json& f, UiAssetContext& ctx) {
    ReadLayoutGroup(g, f, ctx);
    ctx.Read(f, "spacing", g.Spacing);
    ctx.Read(f, "childControlWidth", g.ChildControlWidth);
    ctx.Read(f, "childControlHeight", g.ChildControlHeight);
    ctx.Read(f, "childForceExpandWidth", g.ChildForceExpandWidth);
    ctx.Read(f, "childForceExpandHeight", g.ChildForceExpandHeight);
}

// An effect's graphic colour is read from "effectTint". The kinds that use this reader take
// neither "color" nor "raycastTarget".
void ReadEffect(UiEffectGraphic& e, const Json& f, UiAssetContext& ctx) {
    Color c = e.GetColor();
    ctx.Read(f, "effectTint", c);
    e.SetColor(c);
}

// Each maker here returns true whatever the fields hold; trouble with a field is reported through
// the context instead. A new built-in kind needs an entry in this function, and its key is the
// exact name assets must use.
Table MakeBuiltIns() {
    Table t;
    t["UiCanvas"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* c = o.AddComponent<UiCanvas>();
        int order = c->SortOrder();
        ctx.Read(f, "sortOrder", order);
        c->SetSortOrder(order);
        return true;
    };
    // All four settings are read before the first setter runs, so a group with only "alpha" given
    // gets its other three values back unchanged.
    t["CanvasGroup"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* g = o.AddComponent<CanvasGroup>();
        float a = g->Alpha();
        bool inter = g->Interactable(), blocks = g->BlocksRaycasts(), ignore = g->IgnoreParentGroups();
        ctx.Read(f, "alpha", a);
        ctx.Read(f, "interactable", inter);
        ctx.Read(f, "blocksRaycasts", blocks);
        ctx.Read(f, "ignoreParentGroups", ignore);
        g->SetAlpha(a);
        g->SetInteractable(inter);
        g->SetBlocksRaycasts(blocks);
        g->SetIgnoreParentGroups(ignore);
        return true;
    };
    t["Image"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* i = o.AddComponent<Image>();
        ReadGraphic(*i, f, ctx);
        // Starts empty rather than from the component, so that a missing "sprite" can be told
        // apart below.
        UiSprite s;
        ctx.Read(f, "sprite", s.Path);
        // The presence check has to come first: indexing a const JSON object with an absent key is
        // undefined behaviour in the library.
        if (f.contains("source")) {
            const Json& src = f["source"];
            if (src.is_array() && src.size() == 4 &&
                std::all_of(src.begin(), src.end(), [](const Json& j) { return j.is_number(); })) {
                // Position, then size, in texture pixels: [32, 0, 16, 16] picks a 16 by 16 square
                // that starts 32 pixels from the left edge.
                s.Source = {src[0].get<float>(), src[1].get<float>(), src[2].get<float>(),
                            src[3].get<float>()};
                s.HasSource = true;
            } else {
                // Unlike a wrong type in an ordinary field, a malformed source goes through Error
                // and so fails the whole asset.
                ctx.Error("field \"source\" should be [x, y, w, h]");
            }
        }
        // Without a path the image keeps the sprite it has, and a "source" given alone is dropped.
        if (!s.Empty()) i->SetSprite(s);
        auto type = i->Type();
        auto method = i->Method();
        ctx.ReadEnum(f, "type", type, {"Simple", "Filled"});
        ctx.ReadEnum(f, "fillMethod", method, {"Horizontal", "Vertical", "Radial360"});
        i->SetType(type);
        i->SetFillMethod(method);
        float fill = i->FillAmount();
        ctx.Read(f, "fillAmount", fill);
        i->SetFillAmount(fill);
        ctx.Read(f, "fillOrigin", i->FillOrigin);
        ctx.Read(f, "fillClockwise", i->FillClockwise);
        ctx.Read(f, "preserveAspect", i->PreserveAspect);
        return true;
    };
    t["RawImage"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* r = o.AddComponent<RawImage>();
        ReadGraphic(*r, f, ctx);
        // The one rectangle is split into two pairs, so an asset can give "uvSize" alone and keep
        // the current position.
        Vec2 uvPos{r->UvRect().x, r->UvRect().y}, uvSize{r->UvRect().w, r->UvRect().h};
        ctx.Read(f, "uvPosition", uvPos);
        ctx.Read(f, "uvSize", uvSize);
        r->SetUvRect({uvPos.x, uvPos.y, uvSize.x, uvSize.y});
        return true;
    };
    t["Text"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* x = o.AddComponent<Text>();
        ReadGraphic(*x, f, ctx);
        // Not taken from the component, unlike the settings below. When "text" is absent, SetText
        // still runs, with an empty string.
        std::string s;
        int size = x->FontSize();
        bool bold = x->Bold(), rich = x->RichText(), wrap = x->Wrap();
        TextAnchor align = x->Alignment();
        ctx.Read(f, "text", s);
        ctx.Read(f, "fontSize", size);
        ctx.Read(f, "bold", bold);
        ctx.Read(f, "richText", rich);
        ctx.Read(f, "wrap", wrap);
        ctx.Read(f, "alignment", align);
        x->SetFontSize(size);
        x->SetBold(bold);
        x->SetRichText(rich);
        x->SetWrap(wrap);
        x->SetAlignment(align);
        x->SetText(s);
        return true;
    };
    t["Button"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* b = o.AddComponent<Button>();
        ReadSelectable(*b, f, ctx);
        ctx.Read(f, "playsClickSound", b->PlaysClickSound);
        return true;
    };
    t["Toggle"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* tg = o.AddComponent<Toggle>();
        ReadSelectable(*tg, f, ctx);
        bool on = tg->IsOn();
        ctx.Read(f, "isOn", on);
        // The state is set during building, while the graphic and group setters run later, when
        // references resolve. Both therefore meet a toggle that already holds its isOn value.
        tg->SetIsOnWithoutNotify(on);
        RefComponent<UiGraphic>(
            ctx, f, "graphic", [](UiGraphic* g, void* p) { static_cast<Toggle*>(p)->SetGraphic(g); }, tg);
        RefComponent<ToggleGroup>(
            ctx, f, "group", [](ToggleGroup* g, void* p) { static_cast<Toggle*>(p)->SetGroup(g); }, tg);
        return true;
    };
    t["ToggleGroup"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* g = o.AddComponent<ToggleGroup>();
        ctx.Read(f, "allowSwitchOff", g->AllowSwitchOff);
        return true;
    };
    t["Slider"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* s = o.AddComponent<Slider>();
        ReadSelectable(*s, f, ctx);
        // Reads all the numbers before setting any, because the order of keys in the asset says
        // nothing about the order the slider needs.
        float lo = s->MinValue(), hi = s->MaxValue(), v = s->Value();
        bool whole = s->WholeNumbers();
        ctx.Read(f, "minValue", lo);
        ctx.Read(f, "maxValue", hi);
        ctx.Read(f, "wholeNumbers", whole);
        ctx.Read(f, "value", v);
        ctx.ReadEnum(f, "direction", s->Dir, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
        // Range and rounding go in before the value, so the value setter works with the final
        // limits. With "maxValue" 10 and "value" 7, the 7 arrives when 10 is already the maximum.
        s->SetRange(lo, hi);
        s->SetWholeNumbers(whole);
        s->SetValueWithoutNotify(v);
        ReadRect(
            ctx, f, "fillRect", [](RectTransform* r, void* p) { static_cast<Slider*>(p)->SetFillRect(r); },
            s);
        ReadRect(
            ctx, f, "handleRect",
            [](RectTransform* r, void* p) { static_cast<Slider*>(p)->SetHandleRect(r); }, s);
        return true;
    };
    t["Scrollbar"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* s = o.AddComponent<Scrollbar>();
        ReadSelectable(*s, f, ctx);
        float v = s->Value(), size = s->Size();
        ctx.Read(f, "value", v);
        ctx.Read(f, "size", size);
        // Takes the same four names as the slider's direction, in the same order; "BottomToTop" is
        // 2 in both.
        ctx.ReadEnum(f, "direction", s->Dir, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
        s->SetValueWithoutNotify(v);
        s->SetSize(size);
        ReadRect(
            ctx, f, "handleRect",
            [](RectTransform* r, void* p) { static_cast<Scrollbar*>(p)->SetHandleRect(r); }, s);
        return true;
    };
    // Not read as a selectable, so "interactable", "transition" and "targetGraphic" are ignored on
    // this kind.
    t["ScrollRect"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* s = o.AddComponent<ScrollRect>();
        ctx.Read(f, "horizontal", s->Horizontal);
        ctx.Read(f, "vertical", s->Vertical);
        ctx.ReadEnum(f, "movementType", s->Movement, {"Unrestricted", "Elastic", "Clamped"});
        ctx.Read(f, "elasticity", s->Elasticity);
        ctx.Read(f, "inertia", s->Inertia);
        ctx.Read(f, "decelerationRate", s->DecelerationRate);
        ctx.Read(f, "scrollSensitivity", s->ScrollSensitivity);
        ReadRect(
            ctx, f, "content", [](RectTransform* r, void* p) { static_cast<ScrollRect*>(p)->SetContent(r); },
            s);
        ReadRect(
            ctx, f, "viewport",
            [](RectTransform* r, void* p) { static_cast<ScrollRect*>(p)->SetViewport(r); }, s);
        // The scrollbar may stand anywhere in the asset, even after this element, since the lookup
        // waits until the tree is complete.
        RefComponent<Scrollbar>(
            ctx, f, "horizontalScrollbar",
            [](Scrollbar* b, void* p) { static_cast<ScrollRect*>(p)->SetHorizontalScrollbar(b); }, s);
        RefComponent<Scrollbar>(
            ctx, f, "verticalScrollbar",
            [](Scrollbar* b, void* p) { static_cast<ScrollRect*>(p)->SetVerticalScrollbar(b); }, s);
        return true;
    };
    // Sets up the template and caption only. The list of choices is not read from the asset, so it
    // has to be filled from code.
    t["Dropdown"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* d = o.AddComponent<Dropdown>();
        ReadSelectable(*d, f, ctx);
        ReadRect(
            ctx, f, "template", [](RectTransform* r, void* p) { static_cast<Dropdown*>(p)->SetTemplate(r); },
            d);
        RefComponent<Text>(
            ctx, f, "captionText", [](Text* x, void* p) { static_cast<Dropdown*>(p)->SetCaptionText(x); }, d);
        return true;
    };
    t["InputField"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* in = o.AddComponent<InputField>();
        ReadSelectable(*in, f, ctx);
        ctx.Read(f, "characterLimit", in->CharacterLimit);
        // "Custom" merely selects the enum value; no rule for accepted characters is read along
        // with it.
        ctx.ReadEnum(f, "contentType", in->Type,
                     {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Custom"});
        RefComponent<Text>(
            ctx, f, "textComponent",
            [](Text* x, void* p) { static_cast<InputField*>(p)->SetTextComponent(x); }, in);
        RefComponent<UiGraphic>(
            ctx, f, "placeholder",
            [](UiGraphic* g, void* p) { static_cast<InputField*>(p)->SetPlaceholder(g); }, in);
        return true;
    };
    // Each size is optional on its own: an asset that gives just "preferredWidth" leaves the other
    // five sizes and the ignore flag at the component's defaults.
    t["LayoutElement"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* e = o.AddComponent<LayoutElement>();
        ctx.Read(f, "ignoreLayout", e->IgnoreLayout);
        ctx.Read(f, "minWidth", e->MinWidth);
        ctx.Read(f, "minHeight", e->MinHeight);
        ctx.Read(f, "preferredWidth", e->PreferredWidth);
        ctx.Read(f, "preferredHeight", e->PreferredHeight);
        ctx.Read(f, "flexibleWidth", e->FlexibleWidth);
        ctx.Read(f, "flexibleHeight", e->FlexibleHeight);
        return true;
    };
    t["HorizontalLayoutGroup"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        ReadLine(*o.AddComponent<HorizontalLayoutGroup>(), f, ctx);
        return true;
    };
    t["VerticalLayoutGroup"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        ReadLine(*o.AddComponent<VerticalLayoutGroup>(), f, ctx);
        return true;
    };
    t["GridLayoutGroup"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* g = o.AddComponent<GridLayoutGroup>();
        ReadLayoutGroup(*g, f, ctx);
        ctx.Read(f, "cellSize", g->CellSize);
        ctx.Read(f, "spacing", g->Spacing);
        ctx.ReadEnum(f, "startCorner", g->StartCorner,
                     {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
        ctx.ReadEnum(f, "startAxis", g->StartAxis, {"Horizontal", "Vertical"});
        ctx.ReadEnum(f, "constraint", g->ConstraintKind, {"Flexible", "FixedColumnCount", "FixedRowCount"});
        ctx.Read(f, "constraintCount", g->ConstraintCount);
        // Raises 0 or a negative count to 1 without a message. This applies whichever constraint
        // is chosen, "Flexible" included, so a later switch to fixed columns or rows starts from
        // at least one.
        if (g->ConstraintCount < 1) g->ConstraintCount = 1;
        return true;
    };
    t["ContentSizeFitter"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* c = o.AddComponent<ContentSizeFitter>();
        // The axes are independent: a text box of fixed width that grows downwards leaves
        // "horizontalFit" out and sets "verticalFit" to "PreferredSize".
        ctx.ReadEnum(f, "horizontalFit", c->HorizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
        ctx.ReadEnum(f, "verticalFit", c->VerticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
        return true;
    };
    // Takes no fields, so anything written for this kind in the asset is ignored.
    t["RectMask"] = [](GameObject& o, const Json&, UiAssetContext&) {
        o.AddComponent<RectMask>();
        return true;
    };
    t["UiShadow"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* s = o.AddComponent<UiShadow>();
        // Sets the tint from "effectTint"; the "effectColor" read below is a separate property
        // with its own setter.
        ReadEffect(*s, f, ctx);
        Vec2 d = s->EffectDistance();
        Color c = s->EffectColor();
        float blur = s->Blur();
        ctx.Read(f, "effectDistance", d);
        ctx.Read(f, "effectColor", c);
        ctx.Read(f, "blur", blur);
        s->SetEffectDistance(d);
        s->SetEffectColor(c);
        s->SetBlur(blur);
        return true;
    };
    t["UiColorEffect"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* e = o.AddComponent<UiColorEffect>();
        ReadEffect(*e, f, ctx);
        float grey = e->GreyAmount();
        ctx.Read(f, "greyAmount", grey);
        e->SetGreyAmount(grey);
        return true;
    };
    t["UiDissolve"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* d = o.AddComponent<UiDissolve>();
        ReadEffect(*d, f, ctx);
        float factor = d->Factor(), soft = d->Softness();
        Color edge = d->EdgeColor();
        // "play" is a command rather than a stored setting, so it starts false instead of being
        // read back from the component. The time mode is handled as a flag: true stands for Real,
        // false for Scaled.
        bool play = false, real = d->Mode == TimeMode::Real;
        ctx.Read(f, "factor", factor);
        ctx.Read(f, "softness", soft);
        ctx.Read(f, "edgeColor", edge);
        ctx.Read(f, "duration", d->Duration);
        ctx.Read(f, "delay", d->Delay);
        ctx.Read(f, "realTime", real);
        ctx.Read(f, "play", play);
        d->SetFactor(factor);
        d->SetSoftness(soft);
        d->SetEdgeColor(edge);
        d->Mode = real ? TimeMode::Real : TimeMode::Scaled;
        // Comes last so that playback starts with the duration, delay, time mode and look from the
        // asset already in place.
        if (play) d->Play();
        return true;
    };
    // There is no "play" key here as there is for the dissolve; "playOnEnable" is stored on the
    // component instead.
    t["UiShine"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* s = o.AddComponent<UiShine>();
        ReadEffect(*s, f, ctx);
        bool real = s->Mode == TimeMode::Real;
        float location = s->Location();
        ctx.Read(f, "duration", s->Duration);
        ctx.Read(f, "loopDelay", s->LoopDelay);
        ctx.Read(f, "loop", s->Loop);
        ctx.Read(f, "playOnEnable", s->PlayOnEnable);
        ctx.Read(f, "realTime", real);
        ctx.Read(f, "width", s->Width);
        ctx.Read(f, "rotation", s->Rotation);
        ctx.Read(f, "shineColor", s->ShineColor);
        ctx.Read(f, "location", location);
        s->Mode = real ? TimeMode::Real : TimeMode::Scaled;
        // Location alone goes through a setter, after the public fields it shares the component
        // with have been filled.
        s->SetLocation(location);
        return true;
    };
    t["UiTransition"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* tr = o.AddComponent<UiTransition>();
        // Read as a plain graphic, not as an effect, so this kind takes "color" and
        // "raycastTarget" and ignores "effectTint".
        ReadGraphic(*tr, f, ctx);
        float factor = tr->Factor();
        ctx.Read(f, "factor", factor);
        tr->SetFactor(factor);
        return true;
    };
    t["UiLocalizedText"] = [](GameObject& o, const Json& f, UiAssetContext& ctx) {
        auto* l = o.AddComponent<UiLocalizedText>();
        // Starts empty, so a missing "term" still reaches SetTerm, as an empty string.
        std::string term;
        ctx.Read(f, "term", term);
        l->SetTerm(term);
        return true;
    };
    return t;
}

// Built on the first call, so another source file may call Register from a static initialiser
// without depending on initialisation order. It returns a reference, so additions land in the one
// shared table.
Table& Kinds() {
    static Table t = MakeBuiltIns();
    return t;
}

} // namespace

// The first registration of a name wins, and the built-ins are there before any other: registering
// "Button" logs an error, returns false and leaves the existing maker in place.
bool UiKinds::Register(std::string_view name, Maker maker) {
    Table& t = Kinds();
    if (t.find(name) != t.end()) {
        Log::ErrorF("UI component kind \"{}\" is registered already", name);
        return false;
    }
    // The table keeps its own copy of the name, so the caller's text need not outlive the call.
    t.emplace(std::string(name), maker);
    return true;
}

std::vector<std::string> UiKinds::Names() {
    std::vector<std::string> names;
    for (const auto& [name, maker] : Kinds())
        names.push_back(name);
    // The hash table has no defined order; sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

// Names match exactly, so "button" does not find "Button". An unknown name gives nullptr, which
// the caller must check before calling the maker.
UiKinds::Maker UiKinds::Find(std::string_view name) {
    Table& t = Kinds();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

} // namespace zv
