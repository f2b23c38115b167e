#include "KTWidget/KTPropertyItem.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/PatternPropertyWidget.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/DialogMessageBox.h"
#include "Tessalyne/QtView2D.h"
#include "Ingredient/Library.h"
#include "TessalyneFixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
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

TEST(YesNoQuestionTest, ClosingTheQuestionAnswersNo)
{
    DialogMessageBox box(QStringLiteral("Proceed?"), 5, nullptr, QString());
    box.reject();
    EXPECT_EQ(box.resultCode, 1);
}

} // namespace
