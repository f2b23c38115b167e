#pragma once

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

namespace Tessaly::Test {

// A numeric locale with a decimal comma (C library and Qt) for the length of one test. Machines
// without a compiled German locale get one built in a private folder; `active` tells whether it took.
class GermanNumbers
{
public:
    GermanNumbers()
        : savedQt(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved = current ? current : "C";
        active = TryGerman();
        if (!active && localeDir.isValid()) {
            // Machines without a compiled German locale get one in a private folder.
            const QString target = localeDir.path() + "/de_DE.UTF-8";
            if (QProcess::execute("localedef", { "-i", "de_DE", "-f", "UTF-8", target }) >= 0
                && QFileInfo::exists(target)) {
                qputenv("LOCPATH", localeDir.path().toLocal8Bit());
                active = TryGerman();
            }
        }
    }
    ~GermanNumbers()
    {
        std::setlocale(LC_NUMERIC, saved.c_str());
        qunsetenv("LOCPATH");
        QLocale::setDefault(savedQt);
    }
    bool active = false;

private:
    static bool TryGerman()
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" }) {
            if (std::setlocale(LC_NUMERIC, name))
                return true;
        }
        return false;
    }
    QTemporaryDir localeDir;
    std::string saved;
    QLocale savedQt;
};

} // namespace Tessaly::Test
