#pragma once

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <string>

namespace Tessaly::Test {

// The C library's name of the German locale that scripts/setup generates.
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";

// A numeric locale with a decimal comma (C library and Qt) for the length of one test; `active`
// tells whether the German locale is installed. Use it through GERMAN_NUMBERS_OR_SKIP.
class GermanNumbers
{
public:
    GermanNumbers()
        : savedQt(QLocale())
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved = current ? current : "C";
        active = std::setlocale(LC_NUMERIC, kGermanLocale) != nullptr;
        if (active)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanNumbers()
    {
        std::setlocale(LC_NUMERIC, saved.c_str());
        QLocale::setDefault(savedQt);
    }
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

    bool active = false;

private:
    std::string saved;
    QLocale savedQt;
};

} // namespace Tessaly::Test

// Declares a GermanNumbers named `name`, or skips the test when the German locale is missing.
#define GERMAN_NUMBERS_OR_SKIP(name)                                                                                   \
    ::Tessaly::Test::GermanNumbers name;                                                                               \
    if (!name.active)                                                                                                  \
    GTEST_SKIP() << "the German locale " << ::Tessaly::Test::kGermanLocale << " is not installed (scripts/setup)"
