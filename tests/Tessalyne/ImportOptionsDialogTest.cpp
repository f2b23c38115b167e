#include "Cloth/ClothController.h"
#include "Common/FileDialog.h"
#include "Dialog/DialogImportOBJ.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTSubInnerFrame.h"
#include "PatternEditor/Pattern.h"
#include "Renderer/MatShape.h"
#include "Support/MessageSpy.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Tessaly;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

class ImportOptionsDialogTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        Options().clear();
        MainWindowTest::SetUp();
        avatarObj = folder.filePath(QStringLiteral("body.obj"));
        QFile file(avatarObj);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("v 0 0 0\n");
        previousSink = GetFileDialogSink();
        SetFileDialogSink([this](const FileDialogRequest&) {
            FileDialogAnswer answer;
            answer.paths << avatarObj;
            return answer;
        });
        w()->avatarModelLoader = [this](const QString& path, const ModelParameter& parameters, bool) {
            loadedPaths << path;
            loadedScales.push_back(parameters.scale);
            return true;
        };
    }
    void TearDown() override
    {
        SetFileDialogSink(previousSink);
        MainWindowTest::TearDown();
        Options().clear();
    }
    static QSettings Options() { return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("DialogOBJ")); }
    // Runs the avatar load of the File menu; the handler acts on the options dialog it opens.
    void LoadAvatarThroughMenu(const std::function<void(DialogImportOBJ*)>& handler)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DialogImportOBJ*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            handler(dialog);
        });
        w()->action_LoadAvatar->trigger();
        EXPECT_TRUE(seen);
    }

    QTemporaryDir folder;
    QString avatarObj;
    FileDialogSink previousSink;
    QStringList loadedPaths;
    std::vector<float> loadedScales;
};

TEST_F(ImportOptionsDialogTest, TheAvatarImportRemembersItsUnitOnlyWhenAccepted)
{
    LoadAvatarThroughMenu([](DialogImportOBJ* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import OBJ Avatar"));
        EXPECT_TRUE(dialog->rb_mm->isChecked());
        EXPECT_DOUBLE_EQ(dialog->scaleSpin->value(), 100.0);
        EXPECT_FALSE(dialog->scaleSpin->isEnabled());
        EXPECT_EQ(dialog->comboBoxFromYTo->currentText(), QStringLiteral("Y (Up)"));
        dialog->rb_inch->click();
        EXPECT_DOUBLE_EQ(dialog->scaleSpin->value(), 2540.0);
        dialog->okButton->click();
    });
    ASSERT_EQ(loadedScales.size(), 1u);
    EXPECT_FLOAT_EQ(loadedScales.front(), 25.4f);
    EXPECT_EQ(loadedPaths.front(), avatarObj);
    EXPECT_EQ(Options().value(QStringLiteral("IMPORT_OBJ_AVATAR/ScaleOption")).toInt(), 2);

    // Opens in inches; a cancelled change is not remembered.
    LoadAvatarThroughMenu([](DialogImportOBJ* dialog) {
        EXPECT_TRUE(dialog->rb_inch->isChecked());
        EXPECT_DOUBLE_EQ(dialog->scaleSpin->value(), 2540.0);
        dialog->rb_cm->click();
        dialog->cancelButton->click();
    });
    EXPECT_EQ(loadedScales.size(), 1u);
    EXPECT_EQ(Options().value(QStringLiteral("IMPORT_OBJ_AVATAR/ScaleOption")).toInt(), 2);
    // Another mode keeps its own options.
    DialogImportOBJ stl(w(), IMPORT_STL_AVATAR, nullptr);
    EXPECT_TRUE(stl.rb_mm->isChecked());
}

TEST_F(ImportOptionsDialogTest, UnitPresetsFreeScaleAndAutoScale)
{
    DialogImportOBJ exportDialog(w(), EXPORT_OBJ, nullptr);
    exportDialog.rb_inch->click();
    EXPECT_EQ(exportDialog.scaleSpin->decimals(), 3);
    EXPECT_DOUBLE_EQ(exportDialog.scaleSpin->value(), 3.937);
    exportDialog.rb_8_6_feet->click();
    EXPECT_EQ(exportDialog.scaleSpin->decimals(), 6);
    EXPECT_DOUBLE_EQ(exportDialog.scaleSpin->value(), 0.038149);
    exportDialog.rb_mm->click();
    EXPECT_EQ(exportDialog.scaleSpin->decimals(), 1);

    DialogImportOBJ dialog(w(), IMPORT_OBJ_AVATAR, nullptr);
    dialog.rb_scale->click();
    EXPECT_TRUE(dialog.scaleSpin->isEnabled());
    EXPECT_EQ(dialog.scaleSpin->decimals(), 6);
    dialog.scaleSpin->setValue(250.0);
    dialog.checkBoxAutoScale->click();
    EXPECT_TRUE(dialog.rb_mm->isChecked());
    EXPECT_DOUBLE_EQ(dialog.scaleSpin->value(), 100.0);
    for (QAbstractButton* b : dialog.m_MeasureUnitGroup->buttons())
        EXPECT_FALSE(b->isEnabled());
    dialog.checkBoxAutoScale->click();
    for (QAbstractButton* b : dialog.m_MeasureUnitGroup->buttons())
        EXPECT_TRUE(b->isEnabled());
    dialog.ComputeDefaultSelection();
    EXPECT_FLOAT_EQ(dialog.exportOptions.scale, 1.0f);
}

TEST_F(ImportOptionsDialogTest, TheAxisBoxesAlwaysHoldAPermutation)
{
    struct Step
    {
        int box;
        int index;
        int x, y, z;
    };
    const Step steps[] = {
        { 0, 1, 1, 0, 2 }, // X to Y: Y takes X's old index
        { 2, 1, 2, 0, 1 }, // Z to Y: X held it, X takes Z's old index
        { 1, 1, 2, 1, 0 }, // Y to Y (held by Z): Z takes Y's old index
        { 0, 2, 2, 1, 0 }, // no change
    };
    DialogImportOBJ dialog(w(), IMPORT_OBJ_AVATAR, nullptr);
    QComboBox* boxes[] = { dialog.comboBoxFromXTo, dialog.comboBoxFromYTo, dialog.comboBoxFromZTo };
    for (const Step& s : steps) {
        boxes[s.box]->setCurrentIndex(s.index);
        EXPECT_EQ(boxes[0]->currentIndex(), s.x);
        EXPECT_EQ(boxes[1]->currentIndex(), s.y);
        EXPECT_EQ(boxes[2]->currentIndex(), s.z);
    }
    dialog.ComputeDefaultSelection();
    EXPECT_EQ(dialog.exportOptions.axisX, 2);
    EXPECT_EQ(dialog.exportOptions.axisY, 1);
    EXPECT_EQ(dialog.exportOptions.axisZ, 0);
}

TEST_F(ImportOptionsDialogTest, ExportsListPatternsInNaturalOrderAndCarryTheCheckedOnes)
{
    auto* cloth = new ClothController;
    TheLibrary().AddController(cloth);
    Transformer3D root(QStringLiteral("Root"));
    std::vector<std::unique_ptr<Pattern>> patterns;
    std::vector<std::unique_ptr<MatShape>> shapes;
    for (const char* name : { "Sleeve_10", "Front", "Sleeve_2" }) {
        patterns.push_back(std::make_unique<Pattern>());
        patterns.back()->name = QLatin1String(name);
        shapes.push_back(std::make_unique<MatShape>());
        shapes.back()->sideElement = patterns.back().get();
        patterns.back()->matShape = shapes.back().get();
        cloth->patterns.push_back(patterns.back().get());
    }
    {
        DialogImportOBJ dialog(w(), EXPORT_OBJ, &root);
        QStringList listed;
        for (int i = 0; i < dialog.ui_SelectAllPatternsList->count(); ++i) {
            listed << dialog.ui_SelectAllPatternsList->item(i)->text();
            EXPECT_EQ(dialog.ui_SelectAllPatternsList->item(i)->checkState(), Qt::Checked);
        }
        EXPECT_EQ(listed, QStringList({ "Front", "Sleeve_2", "Sleeve_10" }));
        EXPECT_TRUE(dialog.frame_SelectAllPatterns->titleCheckBox->isChecked());
        // Unticking Front leaves the others in the garment's order.
        dialog.ui_SelectAllPatternsList->item(0)->setCheckState(Qt::Unchecked);
        dialog.ComputeDefaultSelection();
        ASSERT_EQ(dialog.exportOptions.shapes.size(), 2u);
        EXPECT_EQ(dialog.exportOptions.shapes[0], shapes[0].get());
        EXPECT_EQ(dialog.exportOptions.shapes[1], shapes[2].get());
        EXPECT_FALSE(dialog.exportOptions.selectedOnlyUV);
    }
    cloth->patterns.clear();
    for (auto& pattern : patterns)
        pattern->matShape = nullptr;
    TheLibrary().RemoveClothController(cloth);
}

TEST_F(ImportOptionsDialogTest, WeldingIsOfferedOnlyForOneThinObject)
{
    DialogImportOBJ dialog(w(), EXPORT_OBJ, nullptr);
    dialog.radioButtonMultipleObjects->click();
    EXPECT_TRUE(dialog.radioButtonUnweld->isChecked());
    EXPECT_FALSE(dialog.frameWeldingType->isEnabled());
    dialog.radioButtonSingleObject->click();
    EXPECT_TRUE(dialog.frameWeldingType->isEnabled());
    EXPECT_TRUE(dialog.radioButtonUnweld->isChecked());
    EXPECT_FALSE(dialog.radioButtonWeldSelectedPatterns->isEnabled());
}

TEST_F(ImportOptionsDialogTest, ACommandLineJobAcceptsItselfASecondAfterActivation)
{
    DialogImportOBJ dialog(w(), IMPORT_OBJ_AVATAR, nullptr);
    dialog.autoAccept = true;
    dialog.installEventFilter(&dialog);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.activateWindow();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
    });
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_GE(clock.elapsed(), 900);
    // Accepting stored the options of the mode.
    EXPECT_EQ(Options().value(QStringLiteral("IMPORT_OBJ_AVATAR/ScaleOption")).toInt(), 0);
    EXPECT_TRUE(Options().contains(QStringLiteral("IMPORT_OBJ_AVATAR/X Axis")));
}

} // namespace
