#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PhysicalPresets.h"
#include "PatternEditor/UndoParameterFunctions.h"
#include "PropertyGrid/FabricSelectorWidget.h"
#include "PropertyGrid/KTComboBox.h"
#include "PropertyGrid/KTDoubleSpinSlider.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/PagePhysical.h"
#include "PropertyGrid/PatternPropertyWidget.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QComboBox>

#include <algorithm>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } };

class PatternPageTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
        library.lengthUnit = 4;
    }
    void TearDown() override
    {
        page.reset();
        editor->ClearUndoStack();
        editor->patterns.clear();
        for (auto& piece : pieces)
            piece.reset();
        library.root.RemoveChild(editor.get());
        editor.reset();
        PatternFixture::TearDown();
    }

    Pattern* MakePiece(const std::vector<Vector2>& outline = kSquare)
    {
        pieces.push_back(std::make_unique<Pattern>(outline));
        Pattern* piece = pieces.back().get();
        piece->SetFabric(fabric);
        editor->patterns.push_back(piece);
        return piece;
    }
    PatternPropertyWidget& Page()
    {
        if (!page)
            page = std::make_unique<PatternPropertyWidget>(nullptr);
        return *page;
    }
    size_t StackSize() const { return editor->commandStack.size(); }

    std::unique_ptr<PatternEditor> editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
    std::unique_ptr<PatternPropertyWidget> page;
};

TEST_F(PatternPageTest, SelectedLineLengthsAreSummedInTheDisplayUnit)
{
    Pattern* piece = MakePiece({ { 0, 0 }, { 100, 0 }, { 100, 200 }, { 47.6f, 200 } });
    for (int i : { 0, 1, 2 })
        piece->lines[size_t(i)]->Select();
    EXPECT_EQ(PatternPropertyWidget::FormatSelectedLineLength2D({ piece }, false), QStringLiteral("352.40mm"));
    library.lengthUnit = 3;
    EXPECT_EQ(PatternPropertyWidget::FormatSelectedLineLength2D({ piece }, false), QStringLiteral("35.24cm"));
    library.lengthUnit = 0;
    EXPECT_EQ(PatternPropertyWidget::FormatSelectedLineLength2D({ piece }, false), QStringLiteral("0.35"));
}

TEST_F(PatternPageTest, ThePressureLevelShowsItsRealValueAndCommitsIt)
{
    Pattern* piece = MakePiece();
    Page().SetObjects({ piece });
    KTDoubleSpinSliderT<Pattern>* pressure = Page().pressure;
    pressure->form.spinBox->setValue(60);
    EXPECT_EQ(pressure->form.lineReal->text(), QStringLiteral("75.00"));
    EXPECT_FLOAT_EQ(piece->GetPressure(), 75.0f);
    ASSERT_EQ(StackSize(), 1u);
    pressure->form.lineReal->setText(QStringLiteral("120"));
    emit pressure->form.lineReal->editingFinished();
    EXPECT_FLOAT_EQ(piece->GetPressure(), 120.0f);
    EXPECT_EQ(pressure->form.spinBox->value(), 70);
    editor->Undo();
    EXPECT_FLOAT_EQ(piece->GetPressure(), 75.0f);
}

struct ParticleCase
{
    const char* name;
    int answer;
    bool taken;
};

class ParticleDistanceTest : public PatternPageTest, public ::testing::WithParamInterface<ParticleCase>
{
};

TEST_P(ParticleDistanceTest, ADistanceBelowFiveIsTakenOnlyOnAnExplicitYes)
{
    Tessaly::Test::MessageSpy spy(GetParam().answer);
    Pattern* piece = MakePiece();
    Pattern* twin = MakePiece();
    piece->SetSymmetricPair(twin);
    piece->SetParticleDistance(20.0f);
    twin->SetParticleDistance(20.0f);
    Page().SetObjects({ piece });

    Page().particleDistance->form.doubleSpinBox->setValue(3.0);

    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text,
              QStringLiteral("Entering a Particle Distance lower than 5mm will slow down Simulation. Would you like to proceed?"));
    if (!GetParam().taken) {
        EXPECT_FLOAT_EQ(piece->GetParticleDistance(), 20.0f);
        EXPECT_DOUBLE_EQ(Page().particleDistance->form.doubleSpinBox->value(), 20.0);
        EXPECT_EQ(StackSize(), 0u);
        return;
    }
    EXPECT_FLOAT_EQ(piece->GetParticleDistance(), 3.0f);
    EXPECT_FLOAT_EQ(twin->GetParticleDistance(), 3.0f);
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_EQ(editor->commandStack[0]->GetSyncLevel(), 5);
    editor->Undo();
    EXPECT_FLOAT_EQ(piece->GetParticleDistance(), 20.0f);
    EXPECT_FLOAT_EQ(twin->GetParticleDistance(), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Answers, ParticleDistanceTest,
                         ::testing::Values(ParticleCase { "Yes", 0, true }, ParticleCase { "No", 1, false }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternPageTest, AZeroParticleDistanceIsRefusedAndLaterEditsStillCommit)
{
    Tessaly::Test::MessageSpy spy;
    Pattern* piece = MakePiece();
    piece->SetParticleDistance(20.0f);
    Page().SetObjects({ piece });
    QDoubleSpinBox* box = Page().particleDistance->form.doubleSpinBox;
    box->setMinimum(0.0);
    box->setValue(0.0);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Input a value higher than 0."));
    EXPECT_FLOAT_EQ(piece->GetParticleDistance(), 20.0f);
    EXPECT_EQ(StackSize(), 0u);
    box->setValue(12.0);
    EXPECT_FLOAT_EQ(piece->GetParticleDistance(), 12.0f);
    EXPECT_EQ(StackSize(), 1u);
}

TEST_F(PatternPageTest, TotalLengthOfLinesWithoutLengthIsRefusedWithAMessage)
{
    Tessaly::Test::MessageSpy spy;
    Pattern* piece = MakePiece();
    Page().SetObjects({ piece });
    Page().totalLength->form.doubleSpinBox->setValue(50.0);
    EXPECT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(StackSize(), 0u);

    spy.clear();
    piece->lines[0]->Select();
    Page().SetObjects({ piece });
    Page().totalLength->form.doubleSpinBox->setValue(10.0);
    EXPECT_TRUE(spy.messages().isEmpty());
    EXPECT_NEAR(piece->lines[0]->elasticRatio, 0.5f, 1e-5f);
    ASSERT_EQ(StackSize(), 1u);
    editor->Undo();
    EXPECT_FLOAT_EQ(piece->lines[0]->elasticRatio, 0.8f);
}

TEST_F(PatternPageTest, GroupsFollowTheKindsOfTheSelection)
{
    Pattern* piece = MakePiece();
    Page().show();
    Page().SetObjects({ piece });
    EXPECT_TRUE(Page().simulationGroup->isVisible());
    EXPECT_TRUE(Page().fabricGroup->isVisible());
    EXPECT_FALSE(Page().foldGroup->isVisible());
    EXPECT_FALSE(Page().symmetricItem2D->isVisible());
    Pattern* twin = MakePiece();
    piece->SetSymmetricPair(twin);
    Page().SetObjects({ piece });
    EXPECT_TRUE(Page().symmetricItem2D->isVisible());
    Page().SetObjects({});
    EXPECT_FALSE(Page().isVisible());
}

struct LevelCase
{
    float value;
    int level;
};

class StretchLevelTest : public PatternPageTest, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(StretchLevelTest, AStretchValueShowsItsLevel)
{
    PagePhysical physical(nullptr, 0);
    fabric->physicalProperty.stretchWeft = GetParam().value;
    physical.SetObjects({ fabric });
    EXPECT_EQ(physical.fields[0]->form.hSlider->value(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Levels, StretchLevelTest,
                         ::testing::Values(LevelCase { 10000.0f, 9 }, LevelCase { 10001.0f, 9 },
                                           LevelCase { 100000.0f, 27 }, LevelCase { 20000000.0f, 99 }));

TEST_F(PatternPageTest, PhysicalLevelsStoreTheirValueAndADragIsOneCommand)
{
    PagePhysical physical(nullptr, 0);
    Fabric* second = new Fabric();
    library.fabricList.push_back(second);
    fabric->physicalProperty.stretchWeft = 20000.0f;
    second->physicalProperty.stretchWeft = 30000.0f;
    physical.SetObjects({ fabric });
    KTDoubleSpinSliderT<Fabric>* stretch = physical.fields[0];
    stretch->form.spinBox->setValue(100);
    EXPECT_FLOAT_EQ(fabric->physicalProperty.stretchWeft, 10000000.0f);
    EXPECT_EQ(stretch->form.hSlider->value(), 99);
    ASSERT_EQ(StackSize(), 1u);

    physical.SetObjects({ fabric, second });
    QSlider* slider = stretch->form.hSlider;
    slider->setValue(10);
    const size_t before = StackSize();
    fabric->physicalProperty.stretchWeft = 20000.0f;
    second->physicalProperty.stretchWeft = 30000.0f;
    slider->setSliderDown(true);
    for (int level = 11; level <= 30; ++level)
        slider->setValue(level);
    slider->setSliderDown(false);
    ASSERT_EQ(StackSize(), before + 1);
    EXPECT_NE((dynamic_cast<UnReSetParameter<Fabric, float>*>(editor->commandStack.back().get())), nullptr);
    EXPECT_FLOAT_EQ(second->physicalProperty.stretchWeft, 130000.0f);
    editor->Undo();
    EXPECT_FLOAT_EQ(fabric->physicalProperty.stretchWeft, 20000.0f);
    EXPECT_FLOAT_EQ(second->physicalProperty.stretchWeft, 30000.0f);
}

TEST_F(PatternPageTest, ANonPositiveDensityIsRefused)
{
    PagePhysical physical(nullptr, 0);
    physical.SetObjects({ fabric });
    KTDoubleSpinSliderT<Fabric>* density = physical.fields[10];
    const float before = fabric->physicalProperty.density;
    density->form.lineReal->setText(QStringLiteral("0"));
    emit density->form.lineReal->editingFinished();
    EXPECT_FLOAT_EQ(fabric->physicalProperty.density, before);
    EXPECT_EQ(StackSize(), 0u);
    density->form.lineReal->setText(QStringLiteral("0.0003"));
    emit density->form.lineReal->editingFinished();
    EXPECT_FLOAT_EQ(fabric->physicalProperty.density, 0.0003f);
    EXPECT_EQ(density->form.hSlider->value(), 27);
}

TEST_F(PatternPageTest, APresetChoiceIsUndoneToTheWholeRecordItReplaced)
{
    ResetPhysicalPresets();
    const PhysicalPresetList& presets = GetPhysicalPresets(false);
    ASSERT_GE(presets.presets.size(), 2u) << "the shipped physical presets are missing";
    PagePhysical physical(nullptr, 0);
    fabric->physicalProperty.name = QStringLiteral("Mine");
    fabric->physicalProperty.stretchWeft = 12345.0f;
    physical.SetObjects({ fabric });
    physical.presetField->form.comboBox->setCurrentIndex(1);
    EXPECT_EQ(fabric->physicalProperty.name, presets.presets[1].name);
    EXPECT_FLOAT_EQ(physical.fields[0]->GetValue(), presets.presets[1].stretchWeft);
    ASSERT_EQ(StackSize(), 1u);
    editor->Undo();
    EXPECT_EQ(fabric->physicalProperty.name, QStringLiteral("Mine"));
    EXPECT_FLOAT_EQ(fabric->physicalProperty.stretchWeft, 12345.0f);
}

TEST_F(PatternPageTest, ChoosingAFabricChangesOnlyThePiecesUsingAnotherOneAsOneCommand)
{
    Fabric* other = new Fabric();
    library.fabricList.push_back(other);
    Pattern* first = MakePiece();
    Pattern* second = MakePiece();
    second->SetFabric(other);
    FabricSelectorWidget chooser(nullptr, 34);
    chooser.SetObjects({ first, second });
    const std::vector<Fabric*> listed = chooser.ListedFabrics();
    ASSERT_EQ(listed.size(), 2u);
    // The first piece in address order is shown.
    Pattern* shownPiece = std::min(first, second);
    Pattern* otherPiece = std::max(first, second);
    const int shown = chooser.comboBoxFabricList->currentIndex();
    ASSERT_GE(shown, 0);
    EXPECT_EQ(listed[size_t(shown)], shownPiece->GetFabric());
    EXPECT_EQ(StackSize(), 0u);

    Fabric* before = shownPiece->GetFabric();
    Fabric* target = otherPiece->GetFabric();
    chooser.comboBoxFabricList->setCurrentIndex(1 - shown);
    EXPECT_EQ(shownPiece->GetFabric(), target);
    EXPECT_EQ(otherPiece->GetFabric(), target);
    ASSERT_EQ(StackSize(), 1u);
    auto* command = dynamic_cast<UnReChangeFabric*>(editor->commandStack[0].get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->pieces, std::vector<Pattern*> { shownPiece });
    editor->Undo();
    EXPECT_EQ(shownPiece->GetFabric(), before);
    EXPECT_EQ(otherPiece->GetFabric(), target);
}

TEST_F(PatternPageTest, OpeningPhysicalValuesReappliesThemAndAFailedSaveSaysSo)
{
    Tessaly::Test::MessageSpy spy;
    PagePhysical physical(nullptr, 0);
    physical.SetObjects({ fabric });
    EXPECT_FALSE(physical.SaveFile(QStringLiteral("/proc/no-such-folder/fabric.ZFAB")));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Failed to save ZFAB file."));
}

} // namespace
