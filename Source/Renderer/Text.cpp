// GLEW only (FTGL brings the plain GL header after it): Qt's OpenGL headers must not meet it here.
#include <GL/glew.h>

#include "Renderer/Text.h"

#include <FTGL/ftgl.h>
#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>

#include <cstdio>

namespace Tessaly {

namespace {

// The file of fontconfig's best match for the pattern; with a language, only a font that covers it.
QString MatchFontFile(const char* pattern, const char* language)
{
    QString result;
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query)
        return result;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &status);
    FcPatternDestroy(query);
    if (!match)
        return result;
    bool covers = true;
    if (language) {
        FcLangSet* languages = nullptr;
        covers = FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch
            && FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
    }
    FcChar8* file = nullptr;
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        result = QFile::decodeName(reinterpret_cast<const char*>(file));
    FcPatternDestroy(match);
    return result;
}

// Keeps the texturing switch and the current matrix across a draw. The switch is saved by hand:
// a nested attribute push loses the caller's saved colour on some drivers (Mesa).
class TextState
{
public:
    TextState()
        : m_texturing(glIsEnabled(GL_TEXTURE_2D))
    {
        glPushMatrix();
        glDisable(GL_TEXTURE_2D);
    }
    ~TextState()
    {
        glPopMatrix();
        if (m_texturing)
            glEnable(GL_TEXTURE_2D);
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    GLboolean m_texturing;
};

} // namespace

Text::Text() = default;

Text::~Text() = default;

void Text::Init(const char* /*fontName*/, unsigned faceSize)
{
    InitFromFiles(FontSearchList(), faceSize);
}

void Text::InitFromFiles(const QStringList& files, unsigned faceSize)
{
    m_font.reset();
    m_fontFile.clear();
    for (const QString& file : files) {
        auto font = std::make_unique<FTBitmapFont>(QFile::encodeName(file).constData());
        if (font->Error() == 0) {
            m_font = std::move(font);
            m_fontFile = file;
            break;
        }
    }
    if (!m_font)
        return;
    if (!m_font->FaceSize(faceSize, 72))
        std::fprintf(stderr, "Failed to set size\n");
    m_font->CharMap(FT_ENCODING_UNICODE);
}

bool Text::HasError() const
{
    return !m_font || m_font->Error() != 0;
}

template<typename Char> void Text::Render(const Char* text) const
{
    m_font->Render(text, -1, FTPoint(0.0, 0.0, 0.0), FTPoint(0.0, 0.0, 0.0), FTGL::RENDER_ALL);
}

// A font in error is never handed a string: FTGL has no glyphs to look up then.
void Text::DrawText2D(float x, float y, const char* text) const
{
    if (!text || !*text || HasError())
        return;
    const TextState saved;
    glRasterPos2f(x, y);
    Render(text);
}

void Text::DrawText3D(float x, float y, float z, const char* text) const
{
    if (!text || !*text || HasError())
        return;
    const TextState saved;
    glRasterPos3f(x, y, z);
    Render(text);
}

void Text::DrawWideText2D(float x, float y, const std::wstring& text)
{
    const Text& font = GlobalText(15);
    if (text.empty() || font.HasError())
        return;
    const TextState saved;
    glRasterPos2f(x, y);
    font.Render(text.c_str());
}

void Text::DrawWideText3D(float x, float y, float z, const std::wstring& text)
{
    const Text& font = GlobalText(12);
    if (text.empty() || font.HasError())
        return;
    const TextState saved;
    glRasterPos3f(x, y, z);
    font.Render(text.c_str());
}

CurrentColourKeeper::CurrentColourKeeper()
{
    glGetFloatv(GL_CURRENT_COLOR, m_colour);
}

CurrentColourKeeper::~CurrentColourKeeper()
{
    glColor4fv(m_colour);
}

QStringList FontSearchList()
{
    QStringList files { QDir::current().filePath(QStringLiteral("nanumgothic.ttf")) };
    const QString korean = MatchFontFile("NanumGothic", "ko");
    if (!korean.isEmpty())
        files << korean;
    const QString latin = MatchFontFile("Arial", nullptr);
    if (!latin.isEmpty() && latin != korean)
        files << latin;
    return files;
}

Text& GlobalText(unsigned faceSize)
{
    // Never destroyed: FTGL's FreeType library is a static of its own that may be gone at exit.
    static Text* const texts = new Text[5];
    switch (faceSize) {
    case 10:
        return texts[0];
    case 12:
        return texts[1];
    case 20:
        return texts[3];
    case 30:
        return texts[4];
    default:
        return texts[2];
    }
}

} // namespace Tessaly
