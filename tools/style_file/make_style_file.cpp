// Writes "Preferences/style.xml" with every appearance key at its built-in default:
//   build/bin/make_style_file [asset folder]
#include "Common/AssetFolder.h"
#include "Common/ColorAndStyle.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Tessaly;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString assets = argc > 1 ? QString::fromLocal8Bit(argv[1]) : GetAssetFolder();
    const QString folder = assets.endsWith(QLatin1Char('/')) ? assets : assets + QLatin1Char('/');
    ColorAndStyle::SetDefaultStyle();
    if (!ColorAndStyle::WriteStyleFile(folder + QStringLiteral("Preferences/style.xml"))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(folder + QStringLiteral("Preferences/style.xml")));
        return 1;
    }
    return 0;
}
