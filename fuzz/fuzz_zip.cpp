// Zip and gzip containers: extraction beside the archive and garment sniffing.
#include "FuzzSupport.h"

#include "Common/ZipContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    const QString scratch = Fuzz::ScratchFolder();
    for (const char* name : { "a.txt", "b.bin" }) {
        QFile file(scratch + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(name).repeated(20));
    }
    if (MakeZipFile(scratch + "two.zip", { scratch + "a.txt", scratch + "b.bin" }))
        QFile::copy(scratch + "two.zip", folder + "two.zip");
    gzFile out = gzopen(QFile::encodeName(folder + "plain.gz").constData(), "wb");
    if (out) {
        gzputs(out, "garment text");
        gzclose(out);
    }
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString path = Fuzz::WriteScratchFile("g.pac", bytes);
    const QString folder = QFileInfo(path).absolutePath() + "/";
    QStringList extracted;
    QString outFolder, log;
    UnzipFiles(path, extracted, outFolder, log, false);
    int kind = 0;
    extracted.clear();
    OpenGarmentFile(path, folder + "inflated", kind, extracted, outFolder, false);
    bool wasGzip = false;
    if (FILE* plain = OpenMaybeGzipFile(path, folder + "plain", wasGzip))
        std::fclose(plain);
}
