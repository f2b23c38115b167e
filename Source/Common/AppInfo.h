#pragma once

#include <QString>

namespace Tessaly {

// Which product and version is running and which process it is. Filled once at start-up,
// read-only afterwards.
class AppInfo
{
public:
    AppInfo() = default;

    static AppInfo& Instance();

    // What the start-up writes: this product, this version, this process.
    void InitializeForCurrentProcess();

    QString GetVersionText() const;
    QString GetVersionNumberText() const;
    QString GetProductName() const { return productName; }

    int productId = 0;
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;
    int buildNumber = 0;
    QString productName;
    int processId = 0;
};

// The interface language chosen in the language menu (5000..5011, 5007 English); stores the
// chosen language's name under "type" as a side effect.
int GetLanguageCode(const QString& organisation);

} // namespace Tessaly
