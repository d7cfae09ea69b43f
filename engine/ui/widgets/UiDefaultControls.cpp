/*
 * Builds standard controls as small trees of elements, then hands the parts to the widget that
 * drives them. The larger builders reuse the smaller ones: a dropdown contains a scroll view and a
 * toggle, and a scroll view contains a scrollbar. Sizes passed at creation are often provisional,
 * since the anchors and size deltas set afterwards decide the final rectangle. On a stretched axis
 * the size delta is added to the parent's size, so 0 fills it and -20 leaves 20 units free.
 */
#include "engine/ui/widgets/UiDefaultControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/RectMask.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"

namespace zv {

namespace {
// PANEL backs the controls, DARK is for text, the check mark and the slider's handle, and HANDLE
// is for the scrollbar's handle and the slider's fill.
constexpr Color PANEL{0.95f, 0.95f, 0.95f, 1};
constexpr Color DARK{0.2f, 0.2f, 0.2f, 1};
constexpr Color HANDLE{0.6f, 0.6f, 0.6f, 1};

RectTransform* Element(Transform* parent, std::string name, Vec2 size) {
    return RectTransform::Of(*RectTransform::CreateElement(std::move(name), parent, size));
}
} // namespace

Image* UiDefaultControls::CreateImage(Transform* parent, std::string name, Vec2 size, Color color) {
    Image* img = Element(parent, std::move(name), size)->Owner().AddComponent<Image>();
    img->SetColor(color);
    return img;
}

// The text takes no pointer events, so a press on a label reaches the graphic behind it.
Text* UiDefaultControls::CreateText(Transform* parent, std::string name, std::string text, Vec2 size,
                                    int fontSize) {
    Text* t = Element(parent, std::move(name), size)->Owner().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(DARK);
    t->SetRaycastTarget(false);
    return t;
}

// The background image and the Button share one element, while the label is a child stretched over
// it, so it follows later changes of the button's size.
Button* UiDefaultControls::CreateButton(Transform* parent, std::string name, std::string label, Vec2 size) {
    Image* bg = CreateImage(parent, std::move(name), size, PANEL);
    Button* b = bg->Owner().AddComponent<Button>();
    Text* t = CreateText(&bg->GetTransform(), "Text", std::move(label), size);
    t->GetRectTransform().Stretch();
    t->SetAlignment(TextAnchor::MiddleCenter);
    return b;
}

Toggle* UiDefaultControls::CreateToggle(Transform* parent, std::string name, std::string label, Vec2 size) {
    RectTransform* root = Element(parent, std::move(name), size);
    // The whole row takes the press, label included.
    root->Owner().AddComponent<Image>()->SetColor(Color::Clear());
    Toggle* toggle = root->Owner().AddComponent<Toggle>();
    // The box is a square as high as the row. For the default 160 x 40 it is 40 wide with its
    // centre at x 20, the check mark is 24, and the label starts at 48 and is 112 wide, ending
    // exactly at 160.
    float box = size.y;
    Image* bg = CreateImage(&root->GetTransform(), "Background", {box, box}, PANEL);
    RectTransform& br = bg->GetRectTransform();
    br.SetAnchors({0, 0.5f}, {0, 0.5f});
    br.SetAnchoredPosition({box * 0.5f, 0});
    Image* check = CreateImage(&bg->GetTransform(), "Checkmark", {box * 0.6f, box * 0.6f}, DARK);
    check->SetRaycastTarget(false);
    Text* t = CreateText(&root->GetTransform(), "Label", std::move(label), {size.x - box - 8, size.y});
    RectTransform& tr = t->GetRectTransform();
    tr.SetAnchors({0, 0.5f}, {0, 0.5f});
    // With the pivot on the left edge, the position below is where the label starts, whatever its
    // width.
    tr.SetPivot({0, 0.5f});
    tr.SetAnchoredPosition({box + 8, 0});
    t->SetAlignment(TextAnchor::MiddleLeft);
    toggle->SetTargetGraphic(bg);
    // Also applies the current state, so the check mark of this new toggle, which is off, is
    // disabled at once.
    toggle->SetGraphic(check);
    return toggle;
}

Scrollbar* UiDefaultControls::CreateScrollbar(Transform* parent, std::string name, Vec2 size, bool vertical) {
    Image* bg = CreateImage(parent, std::move(name), size, PANEL);
    Scrollbar* bar = bg->Owner().AddComponent<Scrollbar>();
    // The handle sits in an area of its own, so its anchors are fractions of the sliding range.
    RectTransform* area = Element(&bg->GetTransform(), "Sliding Area", size);
    area->Stretch();
    Image* handle = CreateImage(&area->GetTransform(), "Handle", {0, 0}, HANDLE);
    // Anchored to the whole area with no extra size, the handle fills it until the bar places it.
    handle->GetRectTransform().SetAnchors({0, 0}, {1, 1});
    handle->GetRectTransform().SetSizeDelta({0, 0});
    bar->Dir = vertical ? Scrollbar::Direction::BottomToTop : Scrollbar::Direction::LeftToRight;
    bar->SetTargetGraphic(handle);
    bar->SetHandleRect(&handle->GetRectTransform());
    return bar;
}

ScrollRect* UiDefaultControls::CreateScrollView(Transform* parent, std::string name, Vec2 size) {
    Image* bg = CreateImage(parent, std::move(name), size, PANEL);
    ScrollRect* scroll = bg->Owner().AddComponent<ScrollRect>();
    RectTransform* viewport = Element(&bg->GetTransform(), "Viewport", size);
    viewport->Stretch();
    // A 300 wide view gets a 280 wide viewport. The pivot at the top left keeps it against the
    // left edge, so the free strip is on the right.
    viewport->SetSizeDelta({-20, 0});
    viewport->SetPivot({0, 1});
    viewport->SetAnchoredPosition({0, 0}); // the left part, leaving 20 units for the bar
    viewport->Owner().AddComponent<RectMask>();
    RectTransform* content = Element(&viewport->GetTransform(), "Content", {0, size.y});
    content->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, a change of height extends the content downwards and leaves
    // its top in place.
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta({0, size.y});
    Scrollbar* bar = CreateScrollbar(&bg->GetTransform(), "Scrollbar Vertical", {20, size.y}, true);
    RectTransform& barRect = bar->GetRectTransform();
    barRect.SetAnchors({1, 0}, {1, 1});
    // The pivot on the right edge keeps the bar's 20 units inside the view, filling the strip the
    // viewport leaves.
    barRect.SetPivot({1, 0.5f});
    barRect.SetSizeDelta({20, 0});
    barRect.SetAnchoredPosition({0, 0});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    // The content is as wide as the viewport, so there is nothing to scroll sideways.
    scroll->Horizontal = false;
    scroll->SetVerticalScrollbar(bar);
    return scroll;
}

Slider* UiDefaultControls::CreateSlider(Transform* parent, std::string name, Vec2 size) {
    RectTransform* root = Element(parent, std::move(name), size);
    Slider* slider = root->Owner().AddComponent<Slider>();
    Image* bg = CreateImage(&root->GetTransform(), "Background", size, PANEL);
    bg->GetRectTransform().Stretch();
    RectTransform* fillArea = Element(&root->GetTransform(), "Fill Area", size);
    fillArea->Stretch();
    Image* fill = CreateImage(&fillArea->GetTransform(), "Fill", {0, 0}, HANDLE);
    fill->GetRectTransform().SetSizeDelta({0, 0});
    RectTransform* handleArea = Element(&root->GetTransform(), "Handle Slide Area", size);
    handleArea->Stretch();
    // The handle is as wide as the slider is high, and its anchors give it the full height: 30 x
    // 30 at the default size.
    Image* handle = CreateImage(&handleArea->GetTransform(), "Handle", {size.y, 0}, DARK);
    handle->GetRectTransform().SetAnchors({0, 0}, {0, 1});
    handle->GetRectTransform().SetSizeDelta({size.y, 0});
    slider->SetTargetGraphic(handle);
    slider->SetFillRect(&fill->GetRectTransform());
    slider->SetHandleRect(&handle->GetRectTransform());
    return slider;
}

Dropdown* UiDefaultControls::CreateDropdown(Transform* parent, std::string name, Vec2 size,
                                            float listHeight) {
    Image* bg = CreateImage(parent, std::move(name), size, PANEL);
    Dropdown* dd = bg->Owner().AddComponent<Dropdown>();
    Text* caption = CreateText(&bg->GetTransform(), "Label", "", size);
    caption->GetRectTransform().Stretch();
    caption->SetAlignment(TextAnchor::MiddleLeft);

    ScrollRect* scroll = CreateScrollView(&bg->GetTransform(), "Template", {size.x, listHeight});
    RectTransform& tr = scroll->GetRectTransform();
    tr.SetAnchors({0, 0}, {1, 0});
    // Hung by its top edge from the bottom of the field, 2 units lower: a list of height 200
    // reaches from 2 to 202 units below the field and is as wide as it.
    tr.SetPivot({0.5f, 1});
    tr.SetSizeDelta({0, listHeight});
    tr.SetAnchoredPosition({0, -2});
    scroll->Movement = ScrollRect::MovementType::Clamped;
    Toggle* item = CreateToggle(&scroll->Content()->GetTransform(), "Item", "", {size.x - 20, size.y});
    // CreateToggle names its label "Label", the same as the caption; the new name tells them
    // apart. The search includes inactive objects.
    if (Text* label = item->Owner().GetComponentInChildren<Text>(true)) label->Owner().SetName("Item Label");
    RectTransform& ir = item->GetRectTransform();
    // Stretched across the content, so the row follows the list's width; only the height stays
    // fixed at the field's own.
    ir.SetAnchors({0, 1}, {1, 1});
    ir.SetSizeDelta({0, size.y});
    dd->SetTemplate(&tr);
    dd->SetCaptionText(caption);
    return dd;
}

InputField* UiDefaultControls::CreateInputField(Transform* parent, std::string name, std::string placeholder,
                                                Vec2 size) {
    Image* bg = CreateImage(parent, std::move(name), size, Color::White());
    InputField* field = bg->Owner().AddComponent<InputField>();
    bg->Owner().AddComponent<RectMask>(); // long text stays inside the field
    Text* hint = CreateText(&bg->GetTransform(), "Placeholder", std::move(placeholder), size);
    hint->GetRectTransform().Stretch();
    // Centred, so the 20 units are split into a margin of 10 on each side. The text below gets the
    // same rectangle, so typed text and hint start at the same place.
    hint->GetRectTransform().SetSizeDelta({-20, 0});
    hint->SetAlignment(TextAnchor::MiddleLeft);
    hint->SetColor({0.5f, 0.5f, 0.5f, 1});
    hint->SetWrap(false);
    Text* text = CreateText(&bg->GetTransform(), "Text", "", size);
    text->GetRectTransform().Stretch();
    text->GetRectTransform().SetSizeDelta({-20, 0});
    text->SetAlignment(TextAnchor::MiddleLeft);
    // One line only: text longer than the field runs on and is cut by the mask instead of breaking
    // into a second line.
    text->SetWrap(false);
    // The background takes the presses, as both texts ignore the pointer.
    field->SetTargetGraphic(bg);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

} // namespace zv
