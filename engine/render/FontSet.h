#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace zv {

// Font faces tried in order, opened at pixel sizes on demand. No single face covers every
// language the game speaks (the CJK face lacks some Polish and Turkish letters), so a line
// is cut into runs and each run is drawn with a face that has its characters: a word the
// first face cannot show whole goes to the first face that can, and where no face has the
// whole word, each character goes to the first face that has it. The first face that opens
// is the primary: its height and baseline are the line's, so lines of one size line up
// whatever faces they mix. Text the primary face covers is measured and drawn in one piece,
// exactly as that face alone would.
class FontSet {
public:
    struct Face {
        std::string Path;
        long Index = 0;
    };

    explicit FontSet(std::vector<Face> faces = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Replaces the faces and closes every open font.
    void SetFaces(std::vector<Face> faces);
    const std::vector<Face>& Faces() const { return m_Faces; }
    // Closes every open font; they open again when next needed.
    void Close();

    // The primary font at a pixel size, nullptr when no face opens (or SDL_ttf cannot start).
    TTF_Font* Primary(int pixelSize);
    // The index of the first configured face that has the character, -1 for none.
    int FaceWithGlyph(char32_t c);
    // Size of one line of UTF-8 text in pixels; false when no font opens.
    bool Measure(std::string_view text, int pixelSize, int& width, int& height);
    // One line of UTF-8 text, white on transparent, in the primary face's height. The caller
    // frees it. nullptr when no font opens or nothing could be rendered.
    SDL_Surface* Render(std::string_view text, int pixelSize);

private:
    struct Run {
        std::uint32_t Begin = 0, End = 0; // bytes of the text
        int Face = 0;
    };
    bool EnsureTtf();
    // The font of one face at a size (index into m_Faces), nullptr when it does not open.
    TTF_Font* FaceFont(std::size_t face, int pixelSize);
    bool Has(std::size_t face, int pixelSize, char32_t c);
    // Splits the text into runs of one face each; false when the primary face has it all.
    bool SplitRuns(std::string_view text, int pixelSize);
    const char* Terminated(std::string_view text);

    struct Opened {
        int Size = 0;
        std::vector<TTF_Font*> Fonts; // by face; nullptr: not opened yet or failed
        std::vector<std::uint8_t> Tried;
    };
    Opened* At(int pixelSize);

    std::vector<Face> m_Faces;
    std::vector<Opened> m_Open;
    std::vector<Run> m_Runs;
    std::string m_Buffer;
    bool m_TtfReady = false;
    bool m_TtfFailed = false;
};

} // namespace zv
