#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricPageValues.h"
#include "PatternEditor/Pattern.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/FabricPropertyWidget.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/PropertyEditorWidget.h"
#include "PatternEditor/SeamLinePair.h"
#include "PropertyGrid/PatternPropertyWidget.h"
#include "Common/ProgramMode.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/DialogMessageBox.h"
#include "Tessalyne/QtView2D.h"
#include "Ingredient/Library.h"
#include "TessalyneFixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTest>

using namespace Tessaly;

namespace {

class PropertyDockTest : public Test::MainWindowTest
{
protected:
    void TearDown() override
    {
        if (Editor2D* editor = Editor()) {
            editor->ClearUndoStack();
            editor->patterns.clear();
        }
        pieces.clear();
        MainWindowTest::TearDown();
    }
    Editor2D* Editor() const { return w() && w()->view2D ? w()->view2D->editor : nullptr; }

    Pattern* AddPiece(float weftPercent)
    {
        pieces.push_back(std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } }));
        Pattern* piece = pieces.back().get();
        if (!fabric) {
            fabric = new Fabric();
            TheLibrary().fabricList.push_back(fabric);
        }
        piece->SetFabric(fabric);
        piece->SetShrinkageWeftPercent(weftPercent);
        Editor()->patterns.push_back(piece);
        return piece;
    }

    std::vector<std::unique_ptr<Pattern>> pieces;
    Fabric* fabric = nullptr;
};

TEST_F(PropertyDockTest, SelectedPiecesAreEditedInThePropertyDockAndTheEditIsUndoable)
{
    Tessaly::Test::MessageSpy spy;
    ASSERT_NE(Editor(), nullptr);
    ASSERT_NE(w()->propertyDock, nullptr);
    EXPECT_EQ(w()->dockWidgetArea(w()->propertyDock), Qt::RightDockWidgetArea);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));

    Pattern* front = AddPiece(100.0f);
    Pattern* back = AddPiece(95.0f);
    front->Select();
    back->Select();
    std::vector<Element*> selection { front, back };
    w()->ShowPropertiesOfList(&selection);

    PatternPropertyWidget* page = w()->patternPropertyWidget;
    ASSERT_TRUE(page->isVisible());
    KTDoubleSpinboxT<Pattern, float>* weft = page->shrinkageWeft;
    ASSERT_TRUE(weft->isVisible());
    EXPECT_EQ(weft->form.label->styleSheet(), QStringLiteral("color: #FB4747;"));

    QDoubleSpinBox* box = weft->form.doubleSpinBox;
    QLineEdit* text = box->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton);
    text->selectAll();
    QTest::keyClicks(box, QStringLiteral("110"));
    QTest::keyClick(box, Qt::Key_Return);

    EXPECT_FLOAT_EQ(front->GetShrinkageWeftPercent(), 110.0f);
    EXPECT_FLOAT_EQ(back->GetShrinkageWeftPercent(), 110.0f);
    ASSERT_EQ(Editor()->commandStack.size(), 1u);

    Editor()->Undo();
    EXPECT_FLOAT_EQ(front->GetShrinkageWeftPercent(), 100.0f);
    EXPECT_FLOAT_EQ(back->GetShrinkageWeftPercent(), 95.0f);
    w()->RefreshPropertyWidget();
    EXPECT_DOUBLE_EQ(box->value(), double(std::min(front, back) == front ? 100.0f : 95.0f));

    w()->ShowPropertiesOfList(nullptr);
    EXPECT_FALSE(page->isVisible());
}

TEST_F(PropertyDockTest, TheDockShowsThePageOfTheFirstSelectedElement)
{
    ASSERT_NE(w()->propertyStack, nullptr);
    EXPECT_EQ(w()->propertyStack->count(), 20);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const int savedMode = ProgramMode;

    Pattern* piece = AddPiece(100.0f);
    piece->Select();
    fabric->Select();
    std::vector<Element*> pieceList { piece };
    std::vector<Element*> fabricFirst { fabric, piece };

    w()->ShowPropertiesOfList(nullptr);
    EXPECT_EQ(w()->propertyStack->currentIndex(), 0);

    struct Case
    {
        int mode;
        std::vector<Element*>* list;
        int page;
    };
    const Case cases[] = {
        { kSimulationMode, &fabricFirst, 3 }, { kAnimationMode, &fabricFirst, 3 }, { kSketchMode, &fabricFirst, 3 },
        { kColorwayMode, &fabricFirst, 3 },   { kSimulationMode, &pieceList, 1 },  { kSketchMode, &pieceList, 18 },
        // Without the placement tool's fabric there is nothing to show in the print layout.
        { kPlacementOnFabricMode, &fabricFirst, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " page " << c.page);
        ProgramMode = c.mode;
        w()->ShowPropertiesOfList(c.list);
        EXPECT_EQ(w()->propertyStack->currentIndex(), c.page);
        EXPECT_EQ(w()->fabricPropertyWidget->isVisible(), c.page == 3);
        EXPECT_EQ(w()->patternPropertyWidget->isVisible(), c.page == 1);
    }
    ProgramMode = kSimulationMode;
    // The fabric page got the whole list, the piece behind the fabric included.
    w()->ShowPropertiesOfList(&fabricFirst);
    EXPECT_EQ(w()->fabricPropertyWidget->selection.size(), 2u);

    // A piece with nothing of it selected has no page.
    piece->Deselect();
    w()->ShowPropertiesOfList(&pieceList);
    EXPECT_EQ(w()->propertyStack->currentIndex(), 0);
    ProgramMode = savedMode;
}

TEST_F(PropertyDockTest, AFabricIsRenamedInTheDockAndUndoRestoresItsName)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    AddPiece(100.0f);
    FabricPage::SetName(fabric, QStringLiteral("Denim"));
    fabric->Select();
    std::vector<Element*> selection { fabric };
    w()->ShowPropertiesOfList(&selection);
    FabricPropertyWidget* page = w()->fabricPropertyWidget;
    ASSERT_TRUE(page->isVisible());
    ASSERT_TRUE(page->nameField->isVisible());
    EXPECT_EQ(page->nameField->lineEdit->text(), QStringLiteral("Denim"));

    // The name commits when Return moves the focus on, which needs the window active.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QLineEdit* text = page->nameField->lineEdit;
    QTest::mouseClick(text, Qt::LeftButton);
    ASSERT_TRUE(text->hasFocus());
    QTest::keyClicks(text, QStringLiteral("Twill"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(fabric->GetName(), QStringLiteral("Twill"));
    ASSERT_EQ(Editor()->commandStack.size(), 1u);

    // A thickness typed into the page is one more command.
    QDoubleSpinBox* thickness = page->thicknessField->form.doubleSpinBox;
    thickness->setFocus();
    thickness->selectAll();
    QTest::keyClicks(thickness, QStringLiteral("1.5"));
    QTest::keyClick(thickness, Qt::Key_Return);
    EXPECT_FLOAT_EQ(FabricPage::GetThickness(fabric), 1.5f);
    ASSERT_EQ(Editor()->commandStack.size(), 2u);

    Editor()->Undo();
    Editor()->Undo();
    EXPECT_EQ(fabric->GetName(), QStringLiteral("Denim"));
    EXPECT_FLOAT_EQ(FabricPage::GetThickness(fabric), 0.5f);
    w()->RefreshPropertyWidget();
    EXPECT_EQ(page->nameField->lineEdit->text(), QStringLiteral("Denim"));
}

TEST_F(PropertyDockTest, ASeamPairIsEditedOnTheElementPage)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    SeamLinePair pair;
    std::vector<Element*> selection { &pair };
    w()->ShowPropertiesOfList(&selection);
    EXPECT_EQ(w()->propertyStack->currentIndex(), 6);
    PropertyEditorWidget* page = w()->elementPropertyWidget;
    ASSERT_TRUE(page->isVisible());
    ASSERT_TRUE(page->foldStrength->isVisible());
    EXPECT_EQ(page->foldStrength->form.spinBox->value(), 5);

    QSpinBox* box = page->foldStrength->form.spinBox;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("40"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FLOAT_EQ(pair.BKScale, 8.0f);
    ASSERT_EQ(Editor()->commandStack.size(), 1u);
    Editor()->Undo();
    EXPECT_FLOAT_EQ(pair.BKScale, 1.0f);

    std::vector<Element*> editorList { Editor() };
    w()->ShowPropertiesOfList(&editorList);
    EXPECT_EQ(w()->propertyStack->currentIndex(), 6);
    EXPECT_FALSE(page->foldStrength->isVisible());
    w()->ShowPropertiesOfList(nullptr);
}

TEST(YesNoQuestionTest, ClosingTheQuestionAnswersNo)
{
    DialogMessageBox box(QStringLiteral("Proceed?"), 5, nullptr, QString());
    box.reject();
    EXPECT_EQ(box.resultCode, 1);
}

} // namespace
