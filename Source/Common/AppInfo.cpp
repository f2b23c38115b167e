#include "Common/AppInfo.h"

#include <QCoreApplication>
#include <QSettings>

namespace Tessaly {

AppInfo& AppInfo::Instance()
{
    static AppInfo instance;
    return instance;
}

void AppInfo::InitializeForCurrentProcess()
{
    processId = int(QCoreApplication::applicationPid());
    productId = 24;
    majorVersion = 2;
    minorVersion = 3;
    patchVersion = 153;
    buildNumber = 16257;
    productName = QStringLiteral("KIZ Ormwell Webkeep");
}

QString AppInfo::GetVersionText() const
{
    return QStringLiteral("%1.%2.%3     (r%4)").arg(majorVersion).arg(minorVersion).arg(patchVersion).arg(buildNumber);
}

QString AppInfo::GetVersionNumberText() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(majorVersion).arg(minorVersion).arg(patchVersion).arg(buildNumber);
}

int GetLanguageCode(const QString& organisation)
{
    struct Language
    {
        const char* key;
        const char* name;
        int code;
    };
    // Checked in this order; the codes are not in the same order.
    static const Language languages[] = {
        {"actionKorean", "Korean", 5000},
        {"actionArabic", "Arabic", 5001},
        {"actionChinese", "Chinese", 5002},
        {"actionJapanese", "Japanese", 5003},
        {"actionFrench", "French", 5004},
        {"actionRussian", "Russian", 5005},
        {"actionTurkish", "Turkish", 5006},
        {"actionSpanish", "Spanish", 5009},
        {"actionItalian", "Italian", 5010},
        {"actionPortuguese_Brazil", "Portuguese(Brazil)", 5008},
        {"actionTaiwan", "Taiwan", 5011},
    };

    QSettings settings(organisation, QStringLiteral("preference"));
    settings.beginGroup(QStringLiteral("menu_Setting"));
    settings.beginGroup(QStringLiteral("menuLanguage"));
    settings.beginGroup(QStringLiteral("check"));
    QString name = QStringLiteral("English");
    int code = 5007;
    for (const Language& language : languages) {
        if (settings.value(QLatin1String(language.key), 0).toInt() == Qt::Checked) {
            name = QLatin1String(language.name);
            code = language.code;
            break;
        }
    }
    settings.setValue(QStringLiteral("type"), name);
    settings.endGroup();
    settings.endGroup();
    settings.endGroup();
    return code;
}

} // namespace Tessaly
