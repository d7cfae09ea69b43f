/*
 * Parses text with optional tags into plain text and styled spans, lays it out in lines and draws
 * it. The work is lazy: setters raise m_Version through Changed, and EnsureParsed and LayoutFor
 * redo their part when their stored version differs. Parse must run before BuildLayout, whose
 * pieces point into m_Plain by byte offset and into m_Spans by index. Layouts are in pixels at a
 * given scale, and Draw and the caret methods divide by that scale to get local units. Character
 * counts leave out line breaks throughout, which lets the typewriter limit be compared with a
 * piece's position.
 */
#include "engine/ui/widgets/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace zv {

namespace {

// One table shared by all texts; the number in a sprite or icon tag is an index into it.
std::vector<UiSprite> s_Icons;
// The icons' textures, looked up once per renderer rather than by path every frame.
std::vector<const Texture*> s_IconTextures;
// Compared, never dereferenced. Null forces a new lookup at the next IconTexture call.
const Renderer* s_IconRenderer = nullptr;
std::uint32_t s_IconBackend = 0;

// The icons' textures belong to the renderer and backend they were loaded by.
const Texture* IconTexture(Renderer& r, std::size_t i) {
    // Any mismatch reloads the whole list, as textures of another renderer or backend must not be
    // used. The caller must pass an index inside the table. Empty sprites keep a null texture.
    if (s_IconRenderer != &r || s_IconBackend != r.BackendSerial() ||
        s_IconTextures.size() != s_Icons.size()) {
        s_IconTextures.assign(s_Icons.size(), nullptr);
        for (std::size_t k = 0; k < s_Icons.size(); ++k)
            if (!s_Icons[k].Empty()) s_IconTextures[k] = r.LoadTexture(s_Icons[k].Path);
        s_IconRenderer = &r;
        s_IconBackend = r.BackendSerial();
    }
    return s_IconTextures[i];
}
// Icon placeholders in the plain text: OBJECT REPLACEMENT CHARACTER.
constexpr std::string_view ICON_MARK = "\xEF\xBF\xBC";

struct NamedColor {
    std::string_view Name;
    std::uint32_t Rgb;
};
// Names must be in lower case: ParseColor lowers only the letters of the input.
constexpr NamedColor NAMED[] = {
    {"red", 0xFF0000},     {"green", 0x008000},    {"blue", 0x0000FF},      {"white", 0xFFFFFF},
    {"black", 0x000000},   {"yellow", 0xFFFF00},   {"grey", 0x808080},      {"gray", 0x808080},
    {"orange", 0xFFA500},  {"cyan", 0x00FFFF},     {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
    {"fuchsia", 0xFF00FF}, {"purple", 0x800080},   {"brown", 0xA52A2A},     {"lime", 0x00FF00},
    {"navy", 0x000080},    {"olive", 0x808000},    {"silver", 0xC0C0C0},    {"teal", 0x008080},
    {"maroon", 0x800000},  {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
};

// Takes #RRGGBB, #RRGGBBAA or a name from the table, with or without double quotes. On failure it
// returns false and leaves the output as it was.
bool ParseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t x = 0;
        auto r = std::from_chars(hex.data(), hex.data() + hex.size(), x, 16);
        // from_chars stops at the first character that is no hex digit, so the end pointer must be
        // checked too: 12G456 is refused.
        if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return false;
        // Six digits get a full alpha byte, so one unpacking serves both forms: FF8000 becomes
        // FF8000FF, giving 1, 0.502, 0, 1.
        if (hex.size() == 6) x = (x << 8) | 0xFF;
        out = {float((x >> 24) & 0xFF) / 255.0f, float((x >> 16) & 0xFF) / 255.0f,
               float((x >> 8) & 0xFF) / 255.0f, float(x & 0xFF) / 255.0f};
        return true;
    }
    for (auto& n : NAMED) {
        // Equal lengths also keep the index into the name within bounds below.
        if (n.Name.size() != v.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < v.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(v[i])) == n.Name[i];
        if (same) {
            out = {float((n.Rgb >> 16) & 0xFF) / 255.0f, float((n.Rgb >> 8) & 0xFF) / 255.0f,
                   float(n.Rgb & 0xFF) / 255.0f, 1};
            return true;
        }
    }
    return false;
}

bool ParseInt(std::string_view v, int& out) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a number: 12px and an empty value fail. Negative numbers pass, so
    // callers check the sign themselves.
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

} // namespace

void Text::Changed() {
    // The parse and each cached layout remember the version they were made for, so raising it is
    // enough to make them stale.
    ++m_Version;
    // What a text says, and how, sizes the element it sits in.
    UiSystem::MarkLayoutDirty();
}

void Text::SetText(std::string_view text) {
    if (text == m_Text) return;
    m_Text.assign(text.data(), text.size());
    Changed();
}
void Text::SetFontSize(int size) {
    // Raised to 1 before comparing, so asking for 0 on a text of size 1 counts as no change.
    size = std::max(1, size);
    if (size != m_FontSize) Changed();
    m_FontSize = size;
}
void Text::SetBold(bool on) {
    if (on != m_Bold) Changed();
    m_Bold = on;
}
void Text::SetRichText(bool on) {
    if (on != m_RichText) Changed();
    m_RichText = on;
}
void Text::SetWrap(bool on) {
    if (on != m_Wrap) Changed();
    m_Wrap = on;
}
void Text::SetLineSpacing(float s) {
    if (s != m_LineSpacing) Changed();
    m_LineSpacing = s;
}

void Text::SetIconTable(std::vector<UiSprite> icons) {
    s_Icons = std::move(icons);
    // Forces a new lookup even when the new table has as many icons as the old one.
    s_IconRenderer = nullptr;
}
const std::vector<UiSprite>& Text::IconTable() {
    return s_Icons;
}

const std::string& Text::PlainText() {
    EnsureParsed();
    return m_Plain;
}

int Text::VisibleCharacterTotal() {
    EnsureParsed();
    return m_VisibleTotal;
}

void Text::EnsureParsed() const {
    // The cast lets const layout queries parse on demand.
    if (m_ParsedVersion != m_Version) const_cast<Text*>(this)->Parse();
}

// Builds m_Plain and m_Spans in one pass: a<b>c</b> gives the plain text ac with a regular span
// 0..1 and a bold span 1..2. Tags that are not understood stay in the text as written; italic tags
// are accepted but change nothing.
void Text::Parse() {
    m_ParsedVersion = m_Version;
    m_Plain.clear();
    m_Spans.clear();
    // Bold is a nesting depth, so an inner closing tag does not end an outer one. A Size of 0
    // means the component's own font size.
    struct Style {
        Color Tint;
        bool HasColor = false;
        int Bold = 0;
        int Size = 0;
    };
    Style style;
    style.Bold = m_Bold ? 1 : 0;
    // The open tags' stacks keep their room from one parse to the next.
    std::vector<Color>& colors = m_OpenColors;
    std::vector<int>& sizes = m_OpenSizes;
    colors.clear();
    sizes.clear();
    // Starts a span with the current style at the end of the plain text. A last span that is still
    // empty is replaced, so several tags in a row leave one span.
    auto open = [&](int icon) {
        std::uint32_t at = std::uint32_t(m_Plain.size());
        if (!m_Spans.empty() && m_Spans.back().End == at && m_Spans.back().Begin == at) m_Spans.pop_back();
        Span s;
        s.Begin = s.End = at;
        s.Tint = style.Tint;
        s.HasColor = style.HasColor;
        s.Bold = style.Bold > 0;
        s.Size = style.Size;
        s.Icon = icon;
        m_Spans.push_back(s);
    };
    // The loop below extends the last span, so there must be one before the first character.
    open(-1);
    const std::string_view src = m_Text;
    for (std::size_t i = 0; i < src.size();) {
        char c = src[i];
        // Dropped, so a Windows line ending counts as one line break.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '<' && m_RichText) {
            std::size_t close = src.find('>', i + 1);
            // Without a closing bracket the < falls through and is shown as an ordinary character.
            if (close != std::string_view::npos) {
                std::string_view tag = src.substr(i + 1, close - i - 1);
                std::string_view name = tag, value;
                if (auto eq = tag.find('='); eq != std::string_view::npos) {
                    name = tag.substr(0, eq);
                    value = tag.substr(eq + 1);
                }
                bool known = true;
                if (name == "color" && !value.empty()) {
                    Color col;
                    // A colour that can't be read clears known, and the tag then appears as text.
                    if ((known = ParseColor(value, col))) {
                        colors.push_back(col);
                        style.Tint = col;
                        style.HasColor = true;
                    }
                } else if (name == "/color") {
                    // Closing returns to the colour of the enclosing tag, or to none. A closing
                    // tag with nothing open is swallowed without effect.
                    if (!colors.empty()) colors.pop_back();
                    style.HasColor = !colors.empty();
                    if (style.HasColor) style.Tint = colors.back();
                } else if (name == "b" && value.empty()) {
                    ++style.Bold;
                } else if (name == "/b") {
                    // The depth never drops below the component's own setting, so a stray closing
                    // tag can't make a bold text regular.
                    style.Bold = std::max(m_Bold ? 1 : 0, style.Bold - 1);
                } else if ((name == "i" || name == "/i") && value.empty()) {
                } else if (name == "size" && !value.empty()) {
                    int n = 0;
                    if ((known = ParseInt(value, n) && n > 0)) {
                        sizes.push_back(n);
                        style.Size = n;
                    }
                } else if (name == "/size") {
                    if (!sizes.empty()) sizes.pop_back();
                    style.Size = sizes.empty() ? 0 : sizes.back();
                } else if ((name == "sprite" || name == "icon") && !value.empty()) {
                    int n = 0;
                    if ((known = ParseInt(value, n) && n >= 0)) {
                        // An icon gets a span of its own holding one mark character, so it counts
                        // as one visible character. The span opened after it keeps the following
                        // text out of the icon.
                        open(n);
                        m_Plain += ICON_MARK;
                        m_Spans.back().End = std::uint32_t(m_Plain.size());
                        open(-1);
                    }
                } else {
                    known = false;
                }
                if (known) {
                    if (name != "sprite" && name != "icon") open(-1);
                    i = close + 1;
                    continue;
                }
            }
        }
        std::size_t n = utf8::SequenceLength(static_cast<unsigned char>(c));
        // A sequence cut off at the end of the text may announce more bytes than are left.
        n = std::min(n, src.size() - i);
        m_Plain.append(src.substr(i, n));
        m_Spans.back().End = std::uint32_t(m_Plain.size());
        i += n;
    }
    // Tags at the end, or just before an icon, leave spans that cover no text.
    std::erase_if(m_Spans, [](const Span& s) { return s.Begin == s.End; });
    if (m_Spans.empty()) {
        Span s;
        s.Bold = m_Bold;
        m_Spans.push_back(s);
    }
    // Line breaks are not counted, as in BuildLayout, so this total agrees with the VisibleBefore
    // of the pieces.
    m_VisibleTotal = 0;
    for (std::size_t i = 0; i < m_Plain.size();) {
        char32_t cp = utf8::Next(m_Plain, i);
        if (cp != '\n') ++m_VisibleTotal;
    }
}

int Text::PixelSizeOf(const Span& s, float scale) const {
    // Size 14 at scale 1.5 gives 21 pixels; very small scales still give 1.
    return std::max(1, int(std::lround(float(s.Size > 0 ? s.Size : m_FontSize) * scale)));
}

// Places words from left to right, merges neighbouring pieces, measures them again and then adds
// up the lines. A negative maxWidthPx turns wrapping off. The text must be parsed already, which
// LayoutFor sees to.
void Text::BuildLayout(Layout& out, float scale, float maxWidthPx) const {
    out.Pieces.clear();
    out.Lines.clear();
    // Scale, width and version are the key by which LayoutFor decides whether this layout still
    // holds.
    out.Scale = scale;
    out.MaxWidth = maxWidthPx;
    out.Version = m_Version;
    const std::string_view plain = m_Plain;
    int baseSize = std::max(1, int(std::lround(float(m_FontSize) * scale)));

    // Words: runs of ordinary characters, runs of spaces, single wide characters and icons.
    // A word may cross spans (a coloured part of a word); it is placed as a whole.
    float x = 0;
    int line = 0;
    int visible = 0;
    std::size_t spanIdx = 0;
    auto spanAt = [&](std::size_t pos) {
        // The index only moves forward, which is enough as the spans are in text order. Going back
        // to an earlier position needs the index restored, as measure does after a trial run.
        while (spanIdx + 1 < m_Spans.size() && pos >= m_Spans[spanIdx].End)
            ++spanIdx;
        return spanIdx;
    };
    auto newLine = [&]() {
        ++line;
        x = 0;
    };
    // Measures [b, e) as pieces split by span, appending them when place is set.
    auto measure = [&](std::size_t b, std::size_t e, bool place) {
        float w = 0;
        std::size_t save = spanIdx;
        std::size_t p = b;
        int vis = visible;
        while (p < e) {
            std::size_t si = spanAt(p);
            const Span& s = m_Spans[si];
            std::size_t segEnd = std::min<std::size_t>(e, s.End);
            // Guarantees progress: a segment that ends where it starts would keep this loop
            // running for ever.
            if (segEnd <= p) segEnd = e;
            int px = PixelSizeOf(s, scale);
            // An icon is a square of the pixel size. Bold text is one pixel wider because Draw
            // paints it twice, the second time shifted.
            float segW = s.Icon >= 0
                             ? float(px)
                             : UiFont::Measure(plain.substr(p, segEnd - p), px).x + (s.Bold ? 1.0f : 0.0f);
            int count = int(utf8::CountCodePoints(plain.substr(p, segEnd - p)));
            if (place) {
                Piece pc;
                pc.Begin = std::uint32_t(p);
                pc.End = std::uint32_t(segEnd);
                pc.SpanIndex = int(si);
                pc.Line = line;
                pc.VisibleBefore = vis;
                pc.Visible = count;
                pc.PixelSize = px;
                pc.X = x + w;
                pc.Width = segW;
                pc.Height = s.Icon >= 0 ? float(px) : UiFont::LineHeight(px);
                out.Pieces.push_back(pc);
            }
            vis += count;
            w += segW;
            p = segEnd;
        }
        if (!place) spanIdx = save;
        return w;
    };

    for (std::size_t i = 0; i < plain.size();) {
        std::size_t j = i;
        char32_t cp = utf8::Next(plain, j);
        if (cp == '\n') {
            newLine();
            i = j;
            continue;
        }
        // The same character typed into the text is no icon unless its span carries an icon
        // number.
        bool isIcon = plain.substr(i, j - i) == ICON_MARK && m_Spans[spanAt(i)].Icon >= 0;
        if (cp == ' ') {
            while (j < plain.size() && plain[j] == ' ')
                ++j;
        } else if (!utf8::IsWide(cp) && !isIcon) {
            // A word runs up to a space, a line break, a wide character or an icon mark. Wide
            // characters and icons stand alone, so a line may break on either side of them.
            while (j < plain.size()) {
                std::size_t k = j;
                char32_t c2 = utf8::Next(plain, k);
                if (c2 == ' ' || c2 == '\n' || utf8::IsWide(c2) || plain.substr(j, k - j) == ICON_MARK) break;
                j = k;
            }
        }
        // A trial run: the width of the whole word, across its spans, must be known before any
        // piece gets a line.
        float w = measure(i, j, false);
        // A word wider than the line stays put if it comes first, which avoids an empty line
        // before it. Half a pixel of slack absorbs rounding: at width 100, a word ending at 100.4
        // still fits and one ending at 101 wraps.
        if (maxWidthPx >= 0 && x > 0 && x + w > maxWidthPx + 0.5f) {
            newLine();
            if (cp == ' ') { // spaces at a wrap vanish
                // The dropped spaces still count as characters, or the pieces after them would
                // disagree with the total from Parse.
                visible += int(utf8::CountCodePoints(plain.substr(i, j - i)));
                i = j;
                continue;
            }
        }
        measure(i, j, true);
        visible += int(utf8::CountCodePoints(plain.substr(i, j - i)));
        x += w;
        i = j;
    }

    // Merge neighbouring pieces of one span on one line, so each draws as one cached line.
    std::vector<Piece>& ps = out.Pieces;
    // Compacts in place: r reads and w writes, never overtaking r. The pieces ab, space and cd of
    // one span become a single piece 0..5, while icons stay separate.
    std::size_t w = 0;
    for (std::size_t r = 0; r < ps.size(); ++r) {
        if (w > 0 && ps[w - 1].Line == ps[r].Line && ps[w - 1].SpanIndex == ps[r].SpanIndex &&
            ps[w - 1].End == ps[r].Begin && m_Spans[std::size_t(ps[r].SpanIndex)].Icon < 0) {
            ps[w - 1].End = ps[r].End;
            ps[w - 1].Visible += ps[r].Visible;
            continue;
        }
        ps[w++] = ps[r];
    }
    ps.resize(w);
    // Widths again as whole strings (kerning across the merged words), then the lines.
    out.Lines.assign(std::size_t(line + 1), Line{});
    float lineX = 0;
    int lastLine = -1;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        Piece& p = ps[i];
        const Span& s = m_Spans[std::size_t(p.SpanIndex)];
        if (s.Icon < 0)
            p.Width = UiFont::Measure(plain.substr(p.Begin, p.End - p.Begin), p.PixelSize).x +
                      (s.Bold ? 1.0f : 0.0f);
        if (p.Line != lastLine) {
            lineX = 0;
            lastLine = p.Line;
            // The pieces are in line order, so a first index and a count describe a line.
            out.Lines[std::size_t(p.Line)].FirstPiece = int(i);
        }
        p.X = lineX;
        lineX += p.Width;
        Line& l = out.Lines[std::size_t(p.Line)];
        l.Width = lineX;
        l.Height = std::max(l.Height, p.Height);
        ++l.PieceCount;
    }
    out.Width = 0;
    out.Height = 0;
    float baseHeight = UiFont::LineHeight(baseSize);
    for (std::size_t i = 0; i < out.Lines.size(); ++i) {
        Line& l = out.Lines[i];
        // A blank line has no piece to give it a height, so it takes that of the component's font
        // size.
        if (l.Height <= 0) l.Height = baseHeight;
        // Spacing scales the line's height itself: 20 pixels at 1.5 take up 30, and Draw steps
        // down by that much.
        l.Height *= m_LineSpacing;
        out.Width = std::max(out.Width, l.Width);
        out.Height += l.Height;
    }
}

const Text::Layout& Text::LayoutFor(Layout& cache, float scale, float maxWidthPx) const {
    EnsureParsed();
    // Callers pass separate caches, so measuring at scale 1 does not throw away the layout used
    // for drawing.
    if (cache.Version != m_Version || cache.Scale != scale || std::fabs(cache.MaxWidth - maxWidthPx) > 0.01f)
        BuildLayout(cache, scale, maxWidthPx);
    return cache;
}

float Text::PreferredSize(int axis) const {
    // The width is that of the unwrapped text. The height depends on the current width when
    // wrapping, so the width has to be settled before the height is asked for.
    if (axis == 0) return LayoutFor(m_PrefLayout, 1.0f, -1).Width;
    float width = GetRectTransform().Size().x;
    return LayoutFor(m_WrapLayout, 1.0f, m_Wrap ? width : -1.0f).Height;
}

void Text::Draw(UiDrawContext& ctx) {
    Color base = DrawColor(ctx.GroupAlpha);
    // The length of the transformed unit vector is the number of pixels per local unit, whatever
    // the rotation.
    Vec2 ay = ctx.ToScreen.ApplyVector({0, 1});
    float scale = ay.Length();
    // Too small to see, and the divisions by scale below need a value well above zero.
    if (scale < 1e-4f) return;
    // Lines laid out and rendered at the scale without the text's own, then stretched by it.
    float stretch = 1;
    if (m_StretchOwnScale) {
        const float own = std::fabs(GetTransform().LocalScale().y);
        if (own < 1e-4f) return;
        // With a total scale of 3 and an own scale of 1.5, the text is laid out at 2 and stretched
        // by 1.5.
        stretch = own;
        scale /= own;
    }
    const Rect& r = ctx.Local;
    const Layout& lay = LayoutFor(m_DrawLayout, scale, m_Wrap ? r.w * scale : -1.0f);
    if (lay.Pieces.empty()) return;
    Vec2 align = AnchorFraction(m_Alignment);
    float totalH = lay.Height / scale;
    // Lines go down from the top of the text block (local y up).
    float top = r.y + r.h - (r.h - totalH) * (1 - align.y);
    float lineTop = top;
    // A negative m_MaxVisible means no limit.
    int limit = m_MaxVisible < 0 ? 1 << 30 : m_MaxVisible;
    for (const Line& l : lay.Lines) {
        float x0 = r.x + (r.w - l.Width / scale) * align.x;
        for (int k = 0; k < l.PieceCount; ++k) {
            const Piece& p = lay.Pieces[std::size_t(l.FirstPiece + k)];
            // With a limit of 7, a piece of 4 characters that has 5 before it shows 2.
            int shown = std::min(p.Visible, limit - p.VisibleBefore);
            if (shown <= 0) continue;
            const Span& s = m_Spans[std::size_t(p.SpanIndex)];
            Color c = base;
            // The colour of a tag is multiplied by the graphic's tint, so tinting by state still
            // reaches it. Its alpha multiplies the base alpha, which keeps group fading.
            if (s.HasColor) {
                c.r = s.Tint.r * Tint().r;
                c.g = s.Tint.g * Tint().g;
                c.b = s.Tint.b * Tint().b;
                c.a = base.a * s.Tint.a;
            }
            if (c.a <= 0) continue;
            // Pieces of one line share its bottom.
            Vec2 topLeft{x0 + p.X / scale, lineTop - (l.Height - p.Height) / scale};
            if (s.Icon >= 0) {
                // The number comes from the text and may lie outside the table. A skipped icon
                // still keeps its space in the line.
                if (std::size_t(s.Icon) >= s_Icons.size() || s_Icons[std::size_t(s.Icon)].Empty()) continue;
                const UiSprite& icon = s_Icons[std::size_t(s.Icon)];
                const Texture* tex = IconTexture(ctx.Target, std::size_t(s.Icon));
                if (!tex) continue;
                float side = p.Width / scale;
                Rect dst{topLeft.x, topLeft.y - side, side, side};
                // Icons ignore the colour of a surrounding tag but follow its alpha.
                Color ic{Tint().r, Tint().g, Tint().b, c.a};
                UiDraw::Quad(ctx.Target, ctx.ToScreen, dst, tex, icon.HasSource ? &icon.Source : nullptr, ic);
                continue;
            }
            std::string_view view(m_Plain.data() + p.Begin, p.End - p.Begin);
            // Cut at a character boundary, since the view is in bytes and a character may take
            // several.
            if (shown < p.Visible) view = view.substr(0, utf8::OffsetOf(view, std::size_t(shown)));
            Vec2 at = ctx.ToScreen.Apply(topLeft);
            ctx.Target.DrawText(view, p.PixelSize, at, c, {0, 0}, stretch);
            // Bold is a second copy one pixel to the right, stretched like the text; the layout
            // has added that pixel to the width.
            if (s.Bold) ctx.Target.DrawText(view, p.PixelSize, {at.x + stretch, at.y}, c, {0, 0}, stretch);
        }
        lineTop -= l.Height / scale;
    }
}

// Gives the local x of the gap before the given character, looking at the first line only.
// Positions past that line give its right end.
float Text::CaretLocalX(int codePoint) {
    const Rect& r = GetRectTransform().CachedRect();
    // Uses the scale of the last drawing, so the caret agrees with the glyphs on screen; before
    // any drawing it is 1.
    float scale = m_DrawLayout.Scale > 0 ? m_DrawLayout.Scale : 1.0f;
    const Layout& lay = LayoutFor(m_DrawLayout, scale, m_Wrap ? r.w * scale : -1.0f);
    float lineW = lay.Lines.empty() ? 0 : lay.Lines[0].Width;
    float x0 = r.x + (r.w - lineW / scale) * AnchorFraction(m_Alignment).x;
    for (const Piece& p : lay.Pieces) {
        if (p.Line != 0) break;
        // At a border between two pieces the earlier one answers, with its right edge.
        if (codePoint <= p.VisibleBefore + p.Visible) {
            int inside = std::max(0, codePoint - p.VisibleBefore);
            std::string_view view(m_Plain.data() + p.Begin, p.End - p.Begin);
            view = view.substr(0, utf8::OffsetOf(view, std::size_t(inside)));
            return x0 + (p.X + UiFont::Measure(view, p.PixelSize).x) / scale;
        }
    }
    return x0 + lineW / scale;
}

int Text::CodePointAtLocalX(float localX) {
    int total = VisibleCharacterTotal();
    int best = 0;
    float bestDist = 1e30f;
    // Tries each gap between characters, including the one after the last. The strict comparison
    // below keeps the earlier gap on a tie.
    for (int i = 0; i <= total; ++i) {
        float d = std::fabs(CaretLocalX(i) - localX);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

Tween Text::Typewriter(float duration, TimeMode mode) {
    // Ends a running effect without showing the whole text, as the count restarts from 0 just
    // below.
    StopTypewriter(false);
    int total = VisibleCharacterTotal();
    m_MaxVisible = 0;
    // The count is cut to a whole number, so 5.9 still shows 5 characters. Completion sets -1
    // rather than the total, so a longer text set later is not cut short.
    m_Typewriter =
        Tweens::Instance()
            .FromTo<float>([this](float v) { m_MaxVisible = int(v); }, 0.0f, float(total), duration)
            .SetEase(Ease::Linear)
            .SetTimeMode(mode)
            .SetOwner(this)
            .OnComplete([this] { m_MaxVisible = -1; });
    return m_Typewriter;
}

void Text::StopTypewriter(bool showAll) {
    if (m_Typewriter) m_Typewriter.Kill();
    m_Typewriter = Tween();
    if (showAll) m_MaxVisible = -1;
}

void Text::OnDestroy() {
    // The tween's callbacks hold a bare pointer to this text, so it must be stopped before the
    // text goes away.
    if (m_Typewriter) m_Typewriter.Kill();
    UiGraphic::OnDestroy();
}

UiBehaviour* Text::CloneTo(GameObject& dst) const {
    return CloneAs<Text>(dst);
}

void Text::CopySettings(const UiBehaviour& from) {
    UiGraphic::CopySettings(from);
    static_cast<TextSettings&>(*this) = static_cast<const Text&>(from);
    // The copy goes past the setters, so the version has to be raised here or the old parse and
    // layouts would stay in use.
    Changed();
}

bool Text::SameSettings(const UiBehaviour& other) const {
    if (!UiGraphic::SameSettings(other)) return false;
    const TextSettings& mine = *this;
    const TextSettings& theirs = static_cast<const Text&>(other);
    return mine == theirs;
}

} // namespace zv
