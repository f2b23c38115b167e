#include "Common/ProgramMode.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "KTWidget/KTPropertyItem.h"
#include "KTWidget/KTTabWidget.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PatternEditor/UndoFabricFunctions.h"
#include "PatternEditor/UndoParameterFunctions.h"
#include "PropertyGrid/FabricPropertyWidget.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/PageMaterial.h"
#include "PropertyGrid/PageTextureTransform.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class FabricPageTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
        savedMode = ProgramMode;
        ProgramMode = kSimulationMode;
    }
    void TearDown() override
    {
        ProgramMode = savedMode;
        page.reset();
        editor->ClearUndoStack();
        library.root.RemoveChild(editor.get());
        editor.reset();
        PatternFixture::TearDown();
    }

    Fabric* AddFabric(const QString& name)
    {
        auto* made = new Fabric();
        library.fabricList.push_back(made);
        FabricPage::SetName(made, name);
        return made;
    }
    FabricPropertyWidget& Show(const std::vector<Fabric*>& fabrics)
    {
        if (!page)
            page = std::make_unique<FabricPropertyWidget>(nullptr);
        std::vector<Element*> elements;
        for (Fabric* shown : fabrics) {
            shown->Select();
            elements.push_back(shown);
        }
        page->SetObjects(elements);
        return *page;
    }
    size_t StackSize() const { return editor->commandStack.size(); }
    static Material* Face(Fabric* of, int face)
    {
        unsigned side = unsigned(face);
        return of->GetMaterial(&side);
    }

    std::unique_ptr<PatternEditor> editor;
    std::unique_ptr<FabricPropertyWidget> page;
    int savedMode = kSimulationMode;
};

TEST_F(FabricPageTest, RollWidthViewsKeepPresetAndMillimetresTogether)
{
    FabricPage::SetName(fabric, QStringLiteral("Denim"));
    FabricPropertyWidget& p = Show({ fabric });
    QComboBox* combo = p.rollWidthField->form.comboBox;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList { "Custom", "44\"", "55\"", "58\"", "60\"", "62\"", "70\"" }));

    struct Case
    {
        bool inches;
        double typed;
        float millimetres;
        int preset;
    };
    const Case cases[] = {
        { true, 58.0, 1473.2f, 3 },
        { false, 1500.0, 1500.0f, 0 },
        { false, 1778.0, 1778.0f, 6 },
        { true, 44.0, 1117.6f, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t before = StackSize();
        (c.inches ? p.inchField : p.millimetreField)->form.doubleSpinBox->setValue(c.typed);
        EXPECT_FLOAT_EQ(FabricPage::GetRollWidth(fabric), c.millimetres);
        EXPECT_EQ(FabricPage::GetRollWidthPreset(fabric), c.preset);
        EXPECT_EQ(StackSize(), before + 1);
        // The setter shows the fabric again; the page follows the stored values.
        p.SetObjects({ fabric });
        EXPECT_EQ(combo->currentIndex(), c.preset);
        EXPECT_NEAR(p.millimetreField->form.doubleSpinBox->value(), double(c.millimetres), 0.01);
    }
    editor->Undo();
    EXPECT_FLOAT_EQ(FabricPage::GetRollWidth(fabric), 1778.0f);
    EXPECT_EQ(FabricPage::GetRollWidthPreset(fabric), 6);
}

TEST_F(FabricPageTest, ZeroRollWidthIsRefusedWithAMessage)
{
    Tessaly::Test::MessageSpy spy;
    FabricPropertyWidget& p = Show({ fabric });
    const float before = FabricPage::GetRollWidth(fabric);
    p.inchField->savedValue = p.inchField->form.doubleSpinBox->value();
    p.inchField->form.doubleSpinBox->setValue(0.0);
    EXPECT_FLOAT_EQ(FabricPage::GetRollWidth(fabric), before);
    EXPECT_EQ(StackSize(), 0u);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Input a value higher than 0."));
}

TEST_F(FabricPageTest, RenamingTwoFabricsIsOneCommandAndUndoRestoresBothNames)
{
    FabricPage::SetName(fabric, QStringLiteral("Denim"));
    Fabric* lining = AddFabric(QStringLiteral("Lining"));
    FabricPropertyWidget& p = Show({ fabric, lining });
    p.nameField->lineEdit->setText(QStringLiteral("Twill"));
    emit p.nameField->lineEdit->editingFinished();
    EXPECT_EQ(fabric->GetName(), QStringLiteral("Twill"));
    EXPECT_EQ(lining->GetName(), QStringLiteral("Twill"));
    EXPECT_EQ(Face(fabric, 0)->name, QStringLiteral("Twill_FRONT_%1").arg(fabric->id));
    ASSERT_EQ(StackSize(), 1u);

    editor->Undo();
    EXPECT_EQ(fabric->GetName(), QStringLiteral("Denim"));
    EXPECT_EQ(lining->GetName(), QStringLiteral("Lining"));
    EXPECT_EQ(Face(fabric, 0)->name, QStringLiteral("Denim_FRONT_%1").arg(fabric->id));
    EXPECT_EQ(Face(lining, 0)->name, QStringLiteral("Lining_FRONT_%1").arg(lining->id));
}

TEST_F(FabricPageTest, PrintLayoutModeShowsOnlyNameAndRollWidth)
{
    FabricPropertyWidget& p = Show({ fabric });
    const std::vector<KTPropertyItem*> others { p.fileRow, p.materialRow, p.opacityRow, p.physicalRow, p.thicknessRow };
    EXPECT_TRUE(p.rollWidthRow->isHidden());
    EXPECT_FALSE(p.nameRow->isHidden());
    for (KTPropertyItem* row : others)
        EXPECT_FALSE(row->isHidden());

    ProgramMode = kPlacementOnFabricMode;
    p.SetObjects({ fabric });
    EXPECT_FALSE(p.nameRow->isHidden());
    EXPECT_FALSE(p.rollWidthRow->isHidden());
    for (KTPropertyItem* row : others)
        EXPECT_TRUE(row->isHidden());
    // A field binding again leaves the rows the page hid alone.
    p.opacityField->SetObjects({ fabric });
    EXPECT_TRUE(p.opacityRow->isHidden());
}

TEST_F(FabricPageTest, OpacityThicknessAndIntensityEditsAreUndoable)
{
    FabricPropertyWidget& p = Show({ fabric });
    Material* front = Face(fabric, 0);
    const float opacityBefore = front->frontDiffuse[3];
    p.opacityField->form.spinBox->setValue(40);
    EXPECT_NEAR(front->frontDiffuse[3], 0.4f, 1e-5f);
    EXPECT_EQ(FabricPage::GetOpacityPercent(fabric), 40);

    p.thicknessField->form.doubleSpinBox->setValue(1.25);
    EXPECT_FLOAT_EQ(FabricPage::GetThickness(fabric), 1.25f);

    const float ambientBefore = front->ambientIntensity;
    p.frontPage->ambientIntensity->form.spinBox->setValue(51);
    EXPECT_NEAR(front->ambientIntensity, 0.2f, 1e-5f);
    ASSERT_EQ(StackSize(), 3u);

    editor->Undo();
    EXPECT_FLOAT_EQ(front->ambientIntensity, ambientBefore);
    editor->Undo();
    EXPECT_FLOAT_EQ(FabricPage::GetThickness(fabric), 0.5f);
    editor->Undo();
    EXPECT_FLOAT_EQ(front->frontDiffuse[3], opacityBefore);
}

TEST_F(FabricPageTest, BackTabSwitchesTheBackFaceBetweenOwnAndFrontMaterial)
{
    Fabric* lining = AddFabric(QStringLiteral("Lining"));
    FabricPropertyWidget& p = Show({ fabric, lining });
    p.tabWidget->SetCurrentIndex(1);
    p.OnCurrentChangedOnTab(1);
    ASSERT_EQ(p.tabIndex, 1);
    KTCheckboxT<Fabric, bool>* same = p.backPage->sameAsFront;
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->form.checkBox->isChecked());
    EXPECT_FALSE(p.backPage->ambientIntensity->isEnabled() && p.backPage->frontLinkedRows.front()->isEnabled());

    same->form.checkBox->click();
    EXPECT_TRUE(fabric->separateBack);
    EXPECT_TRUE(lining->separateBack);
    EXPECT_NE(Face(fabric, 1), Face(fabric, 0));
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_TRUE(p.backPage->frontLinkedRows.front()->isEnabled());

    // The back page now edits the back material alone.
    p.backPage->ambientIntensity->form.spinBox->setValue(10);
    EXPECT_NEAR(Face(fabric, 1)->ambientIntensity, 10.0f / 255.0f, 1e-5f);
    EXPECT_NE(Face(fabric, 0)->ambientIntensity, Face(fabric, 1)->ambientIntensity);

    editor->Undo();
    editor->Undo();
    EXPECT_FALSE(fabric->separateBack);
    EXPECT_FALSE(lining->separateBack);
    EXPECT_EQ(Face(fabric, 1), Face(fabric, 0));
    editor->Redo();
    EXPECT_TRUE(fabric->separateBack);
}

TEST_F(FabricPageTest, OtherTabIndexFallsBackToTheFrontWithoutASignal)
{
    FabricPropertyWidget& p = Show({ fabric });
    p.OnCurrentChangedOnTab(2);
    EXPECT_EQ(p.tabIndex, 2);
    p.OnCurrentChangedOnTab(7);
    EXPECT_EQ(p.tabIndex, 0);
}

TEST_F(FabricPageTest, ResetMaterialRestoresDefaultsOnceAndUndoBringsTheLookBack)
{
    FabricPropertyWidget& p = Show({ fabric });
    Material* front = Face(fabric, 0);
    front->SetAmbientIntensity(0.9f);
    FaceMaterial* back = fabric->SetSeparateFace(true, 1);
    ASSERT_NE(back, nullptr);
    back->SetShininess(90);

    p.OnResetMaterial();
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_FALSE(fabric->separateBack);
    EXPECT_EQ(Face(fabric, 1), front);
    EXPECT_TRUE(front->IsEqual(Material()));

    // Everything default: nothing to record.
    p.OnResetMaterial();
    EXPECT_EQ(StackSize(), 1u);

    editor->Undo();
    EXPECT_TRUE(fabric->separateBack);
    EXPECT_EQ(Face(fabric, 1), back);
    EXPECT_FLOAT_EQ(back->frontShininess, 90.0f);
    EXPECT_NEAR(front->ambientIntensity, 0.9f, 1e-6f);
    editor->Redo();
    EXPECT_FALSE(fabric->separateBack);
    EXPECT_TRUE(front->IsEqual(Material()));
}

TEST_F(FabricPageTest, OpenReadsTheFileIntoEverySelectedFabricAsOneCommand)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Fabric source;
    FabricPage::SetName(&source, QStringLiteral("Denim"));
    source.physicalProperty.density = 0.031f;
    const QString path = folder.filePath(QStringLiteral("Denim.zfab"));
    ASSERT_TRUE(source.SaveToFile(path));

    Fabric* second = AddFabric(QStringLiteral("Second"));
    Fabric* third = AddFabric(QStringLiteral("Third"));
    FabricPage::SetName(fabric, QStringLiteral("First"));
    const float density = fabric->physicalProperty.density;
    FabricPropertyWidget& p = Show({ fabric, second, third });
    EXPECT_EQ(p.SuggestedFileName(), QStringLiteral("First.zfab"));
    p.OpenFabricFile(path);
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_NE(dynamic_cast<UnReLoadFAB*>(editor->commandStack.back().get()), nullptr);
    for (Fabric* loaded : { fabric, second, third })
        EXPECT_FLOAT_EQ(loaded->physicalProperty.density, 0.031f);

    editor->Undo();
    EXPECT_EQ(fabric->GetName(), QStringLiteral("First"));
    EXPECT_EQ(third->GetName(), QStringLiteral("Third"));
    for (Fabric* loaded : { fabric, second, third })
        EXPECT_FLOAT_EQ(loaded->physicalProperty.density, density);
    editor->Redo();
    EXPECT_FLOAT_EQ(second->physicalProperty.density, 0.031f);

    // A file that cannot be read changes nothing and records nothing.
    Tessaly::Test::MessageSpy spy;
    p.OpenFabricFile(folder.filePath(QStringLiteral("missing.zfab")));
    EXPECT_EQ(StackSize(), 1u);
}

TEST_F(FabricPageTest, TextureTransformTurnsKeepsTheRatioAndShowsTheUnit)
{
    library.lengthUnit = 3;
    auto* texture = new Texture();
    texture->scaleX = 250.0f;
    texture->scaleY = 125.0f;
    Face(fabric, 0)->SetTexture(texture);
    FabricPropertyWidget& p = Show({ fabric });
    PageTextureTransform* transform = p.frontPage->textureTransform;
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->width->form.label->text(), QStringLiteral("Width (cm)"));
    EXPECT_DOUBLE_EQ(transform->width->form.doubleSpinBox->value(), 25.0);

    transform->angle->form.doubleSpinBox->setValue(-90.0);
    EXPECT_FLOAT_EQ(texture->rotation, 270.0f);

    // Unlocked only the width changes; locked the height keeps the ratio.
    transform->width->form.doubleSpinBox->setValue(10.0);
    EXPECT_FLOAT_EQ(texture->scaleX, 100.0f);
    EXPECT_FLOAT_EQ(texture->scaleY, 125.0f);
    transform->height->form.doubleSpinBox->setValue(5.0);
    transform->lockAspectRatio->form.checkBox->click();
    EXPECT_TRUE(static_cast<FaceMaterial*>(Face(fabric, 0))->lockAspectRatio);
    transform->width->form.doubleSpinBox->setValue(20.0);
    EXPECT_FLOAT_EQ(texture->scaleX, 200.0f);
    EXPECT_FLOAT_EQ(texture->scaleY, 100.0f);
    // The height field was read again after the width changed it.
    EXPECT_DOUBLE_EQ(transform->height->form.doubleSpinBox->value(), 10.0);

    const size_t commands = StackSize();
    editor->Undo();
    EXPECT_FLOAT_EQ(texture->scaleX, 100.0f);
    EXPECT_FLOAT_EQ(texture->scaleY, 50.0f);
    EXPECT_EQ(commands, 5u);
}

TEST_F(FabricPageTest, AListLedByANonFabricShowsThePageWithoutBinding)
{
    FabricPropertyWidget& p = Show({ fabric });
    FabricPage::SetName(fabric, QStringLiteral("Renamed"));
    Material stray;
    p.SetObjects({ &stray, fabric });
    EXPECT_TRUE(p.isVisibleTo(nullptr) || !p.isHidden());
    EXPECT_NE(p.nameField->lineEdit->text(), QStringLiteral("Renamed"));
    p.SetObjects({});
    EXPECT_TRUE(p.isHidden());
}

} // namespace
