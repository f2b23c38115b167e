#include "Ingredient/Camera.h"
#include "Ingredient/Light.h"
#include "Ingredient/WindController.h"
#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/SeamLinePair.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/KTSpinbox.h"
#include "PropertyGrid/PropertyEditorWidget.h"
#include "Support/PatternFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class ElementPageTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
    }
    void TearDown() override
    {
        page.reset();
        editor->ClearUndoStack();
        library.root.RemoveChild(editor.get());
        editor.reset();
        PatternFixture::TearDown();
    }
    PropertyEditorWidget& Show(const std::vector<Element*>& elements)
    {
        if (!page)
            page = std::make_unique<PropertyEditorWidget>(nullptr);
        page->SetObjects(elements);
        return *page;
    }
    template<typename Field> static bool RowShown(Field* field) { return field->ownerRow && !field->ownerRow->isHidden(); }

    std::unique_ptr<PatternEditor> editor;
    std::unique_ptr<PropertyEditorWidget> page;
};

TEST_F(ElementPageTest, SeamPairRowsShowFoldValuesAndRecordTheirLevels)
{
    SeamLinePair pair;
    PropertyEditorWidget& p = Show({ &pair });
    EXPECT_TRUE(RowShown(p.foldAngle));
    EXPECT_TRUE(RowShown(p.sewingLineType));
    EXPECT_FALSE(RowShown(p.gridDistance));
    EXPECT_TRUE(p.windTitle->isHidden());
    EXPECT_TRUE(p.cameraTitle->isHidden());
    EXPECT_EQ(p.foldAngle->form.spinBox->value(), 180);
    EXPECT_EQ(p.foldStrength->form.spinBox->value(), 5);

    p.foldStrength->form.spinBox->setValue(100);
    EXPECT_FLOAT_EQ(pair.BKScale, 20.0f);
    ASSERT_EQ(editor->commandStack.size(), 1u);
    EXPECT_EQ(editor->commandStack.back()->GetSyncLevel(), 0);

    for (int degrees : { 0, 360, 180 }) {
        p.foldAngle->form.spinBox->setValue(degrees);
        p.SetObjects({ &pair });
        EXPECT_EQ(p.foldAngle->form.spinBox->value(), degrees);
    }
    EXPECT_FLOAT_EQ(pair.FoldAngle, 0.0f);

    // Without foldable pieces the pair shows item 0; item 1 asks for the fold seam, item 0 for stacked sewing.
    QComboBox* combo = p.sewingLineType->form.comboBox;
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    EXPECT_EQ(pair.sewingLineType, 0);
    combo->setCurrentIndex(0);
    EXPECT_EQ(pair.sewingLineType, 1);
    EXPECT_EQ(editor->commandStack.back()->GetSyncLevel(), 5);
    editor->Undo();
    EXPECT_EQ(pair.sewingLineType, 0);

    while (editor->stackPos >= 0)
        editor->Undo();
    EXPECT_FLOAT_EQ(pair.BKScale, 1.0f);
}

TEST_F(ElementPageTest, GridDistanceFollowsTheUnitAndItsSwitch)
{
    library.lengthUnit = 2;
    editor->gridSpacing = 25.4f;
    editor->gridActive = false;
    PropertyEditorWidget& p = Show({ editor.get() });
    EXPECT_EQ(p.gridDistance->form.label->text(), QStringLiteral("Distance (in)"));
    EXPECT_EQ(p.gridDistance->form.doubleSpinBox->text(), QStringLiteral("1.00"));
    EXPECT_FALSE(p.gridDistance->isVisibleTo(&p));
    EXPECT_FALSE(RowShown(p.foldAngle));

    p.activateGrid->form.checkBox->click();
    EXPECT_TRUE(editor->gridActive);
    EXPECT_TRUE(p.gridDistance->isVisibleTo(&p));

    p.gridDistance->form.doubleSpinBox->setValue(2.0);
    EXPECT_FLOAT_EQ(editor->gridSpacing, 50.8f);
    editor->Undo();
    EXPECT_FLOAT_EQ(editor->gridSpacing, 25.4f);
}

TEST_F(ElementPageTest, DisplayTogglesChangeOnlyTheirOwnBits)
{
    editor->displayFlags = kShowMesh | kShowBaseLines | kShowPickedPoint;
    PropertyEditorWidget& p = Show({ editor.get() });
    KTCheckboxT<PatternEditor, bool>* picking = nullptr;
    for (auto* field : p.findChildren<KTPropertyWidget*>())
        if (auto* box = dynamic_cast<KTCheckboxT<PatternEditor, bool>*>(field))
            if (box->form.label->text() == QStringLiteral("Picking Point"))
                picking = box;
    ASSERT_NE(picking, nullptr);
    EXPECT_TRUE(picking->form.checkBox->isChecked());
    picking->form.checkBox->click();
    EXPECT_EQ(editor->displayFlags, uint32_t(kShowMesh | kShowBaseLines));
    editor->Undo();
    EXPECT_EQ(editor->displayFlags, uint32_t(kShowMesh | kShowBaseLines | kShowPickedPoint));
}

TEST_F(ElementPageTest, CameraFieldOfViewStaysUsableAndLightPlacementIsShownOnly)
{
    Camera camera;
    PropertyEditorWidget& p = Show({ &camera });
    EXPECT_FALSE(p.cameraTitle->isHidden());
    EXPECT_TRUE(p.lightTitle->isHidden());
    EXPECT_EQ(p.fieldOfView->form.spinBox->minimum(), 1);
    EXPECT_EQ(p.fieldOfView->form.spinBox->maximum(), 179);
    p.fieldOfView->form.spinBox->setValue(60);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f);
    p.focalLength->form.spinBox->setValue(3000);
    EXPECT_FLOAT_EQ(camera.focalLength, 3000.0f);
    editor->Undo();
    editor->Undo();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);

    const float position[4] = { 1, 2, 3, 1 };
    const float colour[4] = { 1, 1, 1, 1 };
    Light light(position, colour, colour, colour, true, false);
    p.SetObjects({ &light });
    EXPECT_FALSE(p.lightTitle->isHidden());
    KTCheckboxT<Light, bool>* attached = nullptr;
    for (auto* field : p.findChildren<KTPropertyWidget*>())
        if (auto* box = dynamic_cast<KTCheckboxT<Light, bool>*>(field))
            attached = box;
    ASSERT_NE(attached, nullptr);
    EXPECT_TRUE(attached->form.checkBox->isChecked());
    EXPECT_FALSE(attached->form.checkBox->isEnabled());
}

} // namespace
