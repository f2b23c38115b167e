#pragma once
// A private folder holding small pictures for texture tests.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace Tessaly::Test {

class PictureFolder
{
public:
    // A width x height PNG of one colour at the given dots per metre; its full path.
    QString Add(const QString& fileName, int width = 8, int height = 4, int dotsPerMetre = 0)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (dotsPerMetre > 0) {
            picture.setDotsPerMeterX(dotsPerMetre);
            picture.setDotsPerMeterY(dotsPerMetre);
        }
        const QString path = Folder() + fileName;
        picture.save(path, "PNG");
        return path;
    }
    // Ends with "/".
    QString Folder() const { return dir.path() + QStringLiteral("/"); }

    QTemporaryDir dir;
};

} // namespace Tessaly::Test
