#include "PropertyGrid/KTSubPropertyItemT.h"

#include "Common/ColorAndStyleSheet.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Shape2D.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace Tessaly {

Editor2D* CurrentPatternEditor()
{
    // The scene's pattern editor, else the one the 2D window shows.
    Library& library = TheLibrary();
    if (Editor2D* editor = library.GetPatternEditor())
        return editor;
    return library.currentEditor;
}

void PushCommand(std::unique_ptr<UnReFunction> command)
{
    if (Editor2D* editor = CurrentPatternEditor())
        editor->AddUndo(std::move(command));
}

} // namespace Tessaly

using namespace Tessaly;

namespace {

// "#rrggbb" as a colour; the fixed fallback for anything else.
QColor ParseThemeColour(const QString& text)
{
    if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
        bool okR = false;
        bool okG = false;
        bool okB = false;
        const int r = text.mid(1, 2).toInt(&okR, 16);
        const int g = text.mid(3, 2).toInt(&okG, 16);
        const int b = text.mid(5, 2).toInt(&okB, 16);
        if (okR && okG && okB)
            return QColor(r, g, b, 255);
    }
    return QColor(200, 100, 50, 255);
}

} // namespace

KTSubPropertyItemT::KTSubPropertyItemT()
    : mixedColour(ParseThemeColour(g_colorAndStyleSheet.KT_FONT_INPUTBOX_ERROR_COLOR))
{
}

KTSubPropertyItemT::~KTSubPropertyItemT() = default;

QString KTSubPropertyItemT::GetLabelStyleSheet(bool isMixed) const
{
    QString colour;
    if (editable)
        colour = isMixed ? g_colorAndStyleSheet.KT_FONT_INPUTBOX_ERROR_COLOR : g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR;
    else
        colour = readOnlyNormalColour ? g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR
                                      : g_colorAndStyleSheet.KT_FONT_LIST_READONLY_COLOR;
    return QStringLiteral("color: %1;").arg(colour);
}

void KTSubPropertyItemT::ApplyTextColor(QWidget* widget, bool on) const
{
    if (!widget)
        return;
    QPalette palette;
    if (on) {
        palette.setColor(QPalette::All, QPalette::Text, mixedColour);
        palette.setColor(QPalette::All, QPalette::WindowText, mixedColour);
    }
    widget->setPalette(palette);
}

void KTSubPropertyItemT::ApplyTextColor(QWidget* first, QWidget* second, bool on) const
{
    ApplyTextColor(first, on);
    ApplyTextColor(second, on);
}

void KTSubPropertyItemT::ShowRow(bool show)
{
    if (rowVisibilityFixed || !ownerRow || ownerRow->bKeepHidden)
        return;
    ownerRow->setVisible(show);
}

void KTSubPropertyItemT::RepaintViews()
{
    MainFrameBase* frame = g_mainFrame;
    if (!frame)
        return;
    if (View2DBase* view = frame->Get2DView())
        view->Repaint();
    if (View3DBase* view = frame->Get3DView())
        view->Repaint(false);
}

void KTSubPropertyItemT::CollectMaterials(std::vector<Material*>& out, const std::vector<Element*>& elements,
                                          unsigned selector)
{
    for (Element* element : elements) {
        unsigned face = selector;
        if (Material* material = element ? element->GetMaterial(&face) : nullptr)
            out.push_back(material);
    }
}

bool KTSubPropertyItemT::AssignTexture(const std::vector<Material*>& materials,
                                       const std::vector<Material*>& sameImageMaterials, const QString& path,
                                       int faceIndex, bool undo, int textureKind)
{
    if (materials.empty() && sameImageMaterials.empty())
        return false;
    if (std::find(materials.begin(), materials.end(), nullptr) != materials.end()) {
        ktAssert(false, kPropertyItemSource, 1336);
        return false;
    }
    // Every image is loaded before any material changes: a failed load leaves them all as they were.
    std::vector<std::unique_ptr<Texture>> loaded;
    for (size_t i = 0; i < materials.size(); ++i) {
        auto texture = std::make_unique<Texture>();
        if (!texture->LoadImage(path, QString()))
            return false;
        texture->kind = textureKind;
        loaded.push_back(std::move(texture));
    }
    Library& library = TheLibrary();
    std::vector<Texture*> oldTextures;
    std::vector<Texture*> newTextures;
    for (size_t i = 0; i < materials.size(); ++i) {
        Texture* old = materials[i]->FindTexture(textureKind);
        if (undo && old)
            old->PlusRefer();
        oldTextures.push_back(old);
        Texture* made = loaded[i].release();
        library.textureList.push_back(made);
        materials[i]->SetTextureAtImageSize(made);
        made->PlusRefer();
        newTextures.push_back(made);
    }
    if (g_mainFrame)
        g_mainFrame->RebuildFabricList();
    if (undo && CurrentPatternEditor())
        PushCommand(std::make_unique<UnReChangeFaceMaterialTexture>(CurrentPatternEditor(), materials,
                                                                    sameImageMaterials, oldTextures, newTextures,
                                                                    textureKind, faceIndex));
    if (g_mainFrame)
        g_mainFrame->RefreshColorwayList();
    return true;
}

void KTSubPropertyItemT::RebindDependents()
{
    for (KTSubPropertyItemT* dependent : dependents)
        if (dependent)
            dependent->SetObjects(objects);
}

std::vector<Shape2D*> KTSubPropertyItemT::LineTargets() const
{
    std::vector<Shape2D*> targets;
    auto add = [&targets](Shape2D* shape) {
        if (shape && std::find(targets.begin(), targets.end(), shape) == targets.end())
            targets.push_back(shape);
    };
    for (Element* element : objects)
        add(dynamic_cast<Shape2D*>(element));
    if (includeTwins)
        for (Element* element : objects)
            if (auto* shape = dynamic_cast<Shape2D*>(element))
                add(dynamic_cast<Shape2D*>(shape->twin));
    return targets;
}

bool KTSubPropertyItemT::SetLineValues(const std::function<void(Shape2D*)>& fill, bool undo, int syncLevel)
{
    const std::vector<Shape2D*> targets = LineTargets();
    if (targets.empty()) {
        ktAssert(false, kPropertyItemSource, 890);
        return false;
    }
    std::vector<ShapeLineValues> before;
    for (Shape2D* shape : targets)
        before.push_back(CaptureLineValues(*shape));
    for (Shape2D* shape : targets)
        fill(shape);
    if (undo)
        PushCommand(std::make_unique<UnReSetLineValues>(CurrentPatternEditor(), targets, std::move(before), syncLevel));
    RepaintViews();
    return true;
}

void KTSubPropertyItemT::TakeLinePressSnapshot()
{
    linePressTargets = LineTargets();
    linePressValues.clear();
    for (Shape2D* shape : linePressTargets)
        linePressValues.push_back(CaptureLineValues(*shape));
}

void KTSubPropertyItemT::CommitLineRelease(const std::function<void(Shape2D*)>& fill, bool undo, int syncLevel)
{
    if (linePressTargets.empty() || linePressTargets.size() != linePressValues.size()) {
        ktAssert(false, kPropertyItemSource, 1213);
        return;
    }
    for (Shape2D* shape : linePressTargets)
        fill(shape);
    if (undo)
        PushCommand(std::make_unique<UnReSetLineValues>(CurrentPatternEditor(), linePressTargets,
                                                        std::move(linePressValues), syncLevel));
    linePressTargets.clear();
    linePressValues.clear();
    RepaintViews();
}
