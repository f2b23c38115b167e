// The File/Export menu's 3D exports: OBJ (all or selected patterns' layout), OBJ sequences, the
// vertex caches and FBX, written by the main frame from the scene's render shapes.

#include "Tessalyne/Tessalyne.h"

#include "Common/ExportOptions.h"
#include "Common/KTMessage.h"
#include "Ingredient/Animation.h"
#include "Ingredient/Library.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"

namespace Tessaly {

namespace {

// The garment's pieces first, then the other shapes a controller drives (the avatars' skins).
std::vector<MatShape*> ExportedShapes(Library& library)
{
    std::vector<MatShape*> pieces, others;
    for (MatShape* shape : library.renderShapeList) {
        if (!shape || !shape->shape)
            continue;
        if (shape->shape->GetPattern())
            pieces.push_back(shape);
        else if (shape->shape->driver)
            others.push_back(shape);
    }
    pieces.insert(pieces.end(), others.begin(), others.end());
    return pieces;
}

} // namespace

int Tessalyne::ExportByKind(int kind, const QString& path)
{
    const bool animated = kind == 20 || kind == 21 || kind == 22 || kind == 24 || kind == 25 || kind == 26;
    if (!animated && kind != 12 && kind != 51 && kind != 52)
        return -1;
    Library& library = TheLibrary();
    ExportOptions options;
    options.shapes = ExportedShapes(library);
    options.selectedOnlyUV = kind == 51;
    options.targetKind = kind == 52 ? 1 : 0;

    DeformableBodyAnimation* animation = nullptr;
    if (animated) {
        const std::vector<DeformableBodyAnimation*> recorded = library.animationController.RecordedAnimations();
        for (DeformableBodyAnimation* candidate : recorded)
            if (candidate && !candidate->keyTimes.empty() && !candidate->keyFrames.empty()) {
                animation = candidate;
                break;
            }
        if (!animation) {
            ShowTypedMessageBox(tr("No animation data found."), 2);
            return 0;
        }
    }
    const int last = animation ? int(animation->keyTimes.size()) - 1 : 0;
    bool ok = false;
    switch (kind) {
    case 12:
    case 51:
        ok = ExportObj(path, nullptr, 0, 0, options);
        break;
    case 20:
        ok = ExportObj(path, animation, 0, last, options);
        break;
    case 21:
    case 22:
        ok = ExportMayaCache(path, animation, 0, last, kind == 22, options);
        break;
    case 24:
        ok = ExportPointCache(path, animation, 0, last, options);
        break;
    case 25:
    case 26:
        ok = ExportMddCache(path, animation, 0, last, kind == 25, options);
        break;
    case 52:
        ok = ExportFbx(path, options, false, false, nullptr);
        break;
    default:
        break;
    }
    if (!ok)
        ShowTypedMessageBox(tr("Failed to export the file. Check that the folder exists and can be written."), 2);
    return ok ? 1 : 0;
}

} // namespace Tessaly
