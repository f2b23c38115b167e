// Whole stitch-family preset files (".STP", ".MSTP", ".sew", ".SAP"): typed header, zip body and
// the record inside, through each kind's loader.
#include "FuzzSupport.h"

#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/StitchProperty.h"
#include "PatternEditor/TopStitchStyleProperty.h"

#include <QFile>

using namespace Tessaly;

void Fuzz::WriteSeeds(const QString& folder)
{
    Fuzz::ResetLibrary();
    const QString scratch = Fuzz::ScratchFolder();
    StitchProperty stitch;
    if (stitch.SavePreset(scratch + "seed.STP"))
        QFile::copy(scratch + "seed.STP", folder + "seed.STP");
    MultiStitchProperty set;
    if (set.SavePreset(scratch + "seed.MSTP"))
        QFile::copy(scratch + "seed.MSTP", folder + "seed.MSTP");
    TopStitchStyleProperty style;
    if (style.SavePreset(scratch + "seed.sew"))
        QFile::copy(scratch + "seed.sew", folder + "seed.sew");
}

void Fuzz::FuzzInput(const uint8_t* data, size_t size)
{
    Fuzz::ResetLibrary();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Each loader takes the file as its own kind; the first byte picks which.
    switch (size % 4) {
    case 0: {
        StitchProperty stitch;
        stitch.LoadPreset(Fuzz::WriteScratchFile("f.STP", bytes));
        break;
    }
    case 1: {
        MultiStitchProperty set;
        set.LoadPreset(Fuzz::WriteScratchFile("f.MSTP", bytes));
        break;
    }
    case 2: {
        TopStitchStyleProperty style;
        style.LoadFromFile(Fuzz::WriteScratchFile("f.sew", bytes));
        break;
    }
    default: {
        SeamAllowanceProperty allowance;
        allowance.LoadFromFile(Fuzz::WriteScratchFile("f.SAP", bytes));
        break;
    }
    }
}
