// Typed files: the header, thumbnail and body of every kind, through both back ends.
#include "FuzzSupport.h"

#include "Common/TypedFile.h"

#include <QDir>
#include <QFile>
#include <QPixmap>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    for (int kind : { 0, 4, 11 }) {
        const QString path = Fuzz::ScratchFolder() + "typed";
        TypedFile typed(path, TypedFile::FileBackEnd, kind, "w");
        FILE* out = nullptr;
        if (!typed.GetBodyFile(out))
            continue;
        std::fputs("body of the typed file", out);
        if (!typed.FinishBody(out))
            continue;
        QFile::copy(path, folder + QString("kind-%1").arg(kind));
    }
    // The old and damaged files of the tests.
    const QDir fixtures(QStringLiteral(TESSALYNE_TEST_DATA_DIR "/typedfile"));
    for (const QString& name : fixtures.entryList(QDir::Files))
        QFile::copy(fixtures.filePath(name), folder + name);
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const QString path = Fuzz::WriteScratchFile("typed", std::string(reinterpret_cast<const char*>(data), size));
    for (int backEnd : { int(TypedFile::FileBackEnd), int(TypedFile::QFileBackEnd) }) {
        TypedFile typed(path, backEnd, int(size % TypedFile::kindCount), "r");
        QByteArray body;
        typed.ReadBody(body);
        QPixmap thumbnail;
        typed.ReadThumbnail(thumbnail);
    }
}
