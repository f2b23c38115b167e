#pragma once
// Short strings (lengths, names, memos, status lines) drawn into the OpenGL views at a raster
// position with a FreeType bitmap font. Five process-wide objects, one per face size, serve every
// view; the Library loads them at start-up.

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class FTFont;

namespace Tessaly {

class Text
{
public:
    Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    virtual ~Text();

    // Loads the first font of FontSearchList() that opens without error (the name is not used),
    // at the face size in points at 72 dots per inch, with the Unicode character map.
    void Init(const char* fontName, unsigned faceSize);
    // The same over the given files, in order. When none opens, the font stays in error.
    void InitFromFiles(const QStringList& files, unsigned faceSize);

    // True before Init and when no font could be opened: drawing is unavailable and every draw
    // does nothing. Callers test it first.
    bool HasError() const;
    // The file the font was loaded from; empty while in error.
    QString FontFile() const { return m_fontFile; }

    // UTF-8 text at a raster position in the current 2D projection, in the current colour.
    void DrawText2D(float x, float y, const char* text) const;
    // UTF-8 text at a raster position in scene coordinates; a position the projection clips
    // (behind the camera) draws nothing.
    void DrawText3D(float x, float y, float z, const char* text) const;
    // Wide text with the 15-point object in 2D and the 12-point object in 3D.
    static void DrawWideText2D(float x, float y, const std::wstring& text);
    static void DrawWideText3D(float x, float y, float z, const std::wstring& text);

private:
    template<typename Char> void Render(const Char* text) const;

    std::unique_ptr<FTFont> m_font;
    QString m_fontFile;
};

// Keeps the current colour across a label draw by reading it and setting it back: an attribute
// push does not always bring back a colour that was set and not yet used (Mesa).
class CurrentColourKeeper
{
public:
    CurrentColourKeeper();
    ~CurrentColourKeeper();
    CurrentColourKeeper(const CurrentColourKeeper&) = delete;
    CurrentColourKeeper& operator=(const CurrentColourKeeper&) = delete;

private:
    float m_colour[4];
};

// The files Text::Init tries, in order: "nanumgothic.ttf" in the working folder, then a system
// font that covers Korean, then a Latin system font (each found through fontconfig; a family that
// is not installed is left out).
QStringList FontSearchList();

// The process-wide text object of a face size: 10, 12, 15, 20 or 30 points; any other size gives
// the 15-point object (the 2D label font). Made on first use, in error until initialised.
Text& GlobalText(unsigned faceSize);

// The sizes the views' labels use: the 2D label font and the 3D one.
constexpr unsigned kLabelFontSize2D = 15;
constexpr unsigned kLabelFontSize3D = 12;

} // namespace Tessaly
