#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Tweens.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTypes.h"

namespace zv {

// What a text is set up with.
struct TextSettings {
    std::string m_Text;
    int m_FontSize = 24;
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_RichText = true;
    bool m_Wrap = true;
    float m_LineSpacing = 1;
    int m_MaxVisible = -1;

    bool operator==(const TextSettings&) const = default;
};

// A label. With rich text on, these tags style the text and are not shown:
//   <color=red> <color=grey> <color=#RRGGBB> <color=#RRGGBBAA> ... </color>
//   <b> ... </b>   <i> ... </i> (shown upright)   <size=30> ... </size>
//   <sprite=N> (an inline icon from the shared icon table, one character wide, square)
// An unknown or malformed tag stays as written. "\r\n" and "\n" break lines. Lines wrap at
// spaces and between CJK characters when wrapping is on. Layout is cached and redone only
// when the text, its size, the element's width or the canvas scale change, so steady
// frames allocate nothing; drawing goes through the Renderer's line cache.
class Text : public UiGraphic, protected TextSettings {
public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    bool Bold() const { return m_Bold; }
    void SetBold(bool on);
    TextAnchor Alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }
    bool RichText() const { return m_RichText; }
    void SetRichText(bool on);
    bool Wrap() const { return m_Wrap; }
    void SetWrap(bool on);
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s);

    // With this on, the text's own Transform scale stretches its drawn lines like a picture
    // instead of choosing their font size, so a text whose scale animates (a pop-in) renders
    // its lines once, at its resting size. Not a setting: a copy starts with it off.
    bool StretchesOwnScale() const { return m_StretchOwnScale; }
    void SetStretchesOwnScale(bool on) { m_StretchOwnScale = on; }

    // The text without tags, as shown (icons are U+FFFC), and its count of visible characters
    // (code points, line breaks not counted).
    const std::string& PlainText();
    int VisibleCharacterTotal();
    // Shows only the first n visible characters (tags stay whole); -1 shows all.
    int MaxVisibleCharacters() const { return m_MaxVisible; }
    void SetMaxVisibleCharacters(int n) { m_MaxVisible = n; }
    // Reveals the text from nothing over the duration, linearly. Calling it again restarts;
    // StopTypewriter stops where it is (showAll shows the whole text).
    Tween Typewriter(float duration, TimeMode mode = TimeMode::Scaled);
    void StopTypewriter(bool showAll = true);

    // Icons for <sprite=N>, shared by every text.
    static void SetIconTable(std::vector<UiSprite> icons);
    static const std::vector<UiSprite>& IconTable();

    // Local x of the caret before the given plain-text code point on a single-line text,
    // relative to the element's rectangle (its left edge is LocalRect().x).
    float CaretLocalX(int codePoint);
    // The plain-text code point nearest to a local x on a single-line text.
    int CodePointAtLocalX(float localX);

    void Draw(UiDrawContext& ctx) override;
    float PreferredSize(int axis) const override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnDestroy() override;

private:
    struct Span {
        std::uint32_t Begin = 0, End = 0; // bytes of the plain text
        Color Tint;
        bool HasColor = false;
        bool Bold = false;
        int Size = 0; // 0: the text's own size
        int Icon = -1;
    };
    struct Piece {
        std::uint32_t Begin = 0, End = 0;
        int SpanIndex = 0;
        int Line = 0;
        int VisibleBefore = 0; // visible characters before the piece
        int Visible = 0;
        int PixelSize = 0;
        float X = 0, Width = 0, Height = 0; // pixels
    };
    struct Line {
        float Width = 0, Height = 0;
        int FirstPiece = 0, PieceCount = 0;
    };
    struct Layout {
        std::vector<Piece> Pieces;
        std::vector<Line> Lines;
        float Width = 0, Height = 0; // pixels
        float Scale = -1, MaxWidth = -2;
        std::uint64_t Version = ~0ull;
    };

    void Parse();
    void Changed();
    void EnsureParsed() const;
    void BuildLayout(Layout& out, float scale, float maxWidthPx) const;
    const Layout& LayoutFor(Layout& cache, float scale, float maxWidthPx) const;
    int PixelSizeOf(const Span& s, float scale) const;

    Tween m_Typewriter;
    bool m_StretchOwnScale = false;

    mutable std::uint64_t m_Version = 1;
    mutable std::uint64_t m_ParsedVersion = 0;
    mutable std::string m_Plain;
    mutable std::vector<Span> m_Spans;
    std::vector<Color> m_OpenColors;
    std::vector<int> m_OpenSizes;
    mutable int m_VisibleTotal = 0;
    mutable Layout m_DrawLayout;
    mutable Layout m_PrefLayout;
    mutable Layout m_WrapLayout;
};

} // namespace zv
