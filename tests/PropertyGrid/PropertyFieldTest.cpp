#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoParameterFunctions.h"
#include "PropertyGrid/KTCheckbox.h"
#include "PropertyGrid/KTDoubleSpinbox.h"
#include "PropertyGrid/KTEditorT.h"
#include "PropertyGrid/KTSpinSlider.h"
#include "PropertyGrid/PropertyEditorUtil.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } };

// Pieces in a pattern editor of the Library, so that commits land on its command stack.
class PropertyFieldTest : public Tessaly::Test::PatternFixture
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
        editor->ClearUndoStack();
        editor->patterns.clear();
        for (auto& piece : pieces)
            piece.reset();
        library.root.RemoveChild(editor.get());
        editor.reset();
        PatternFixture::TearDown();
    }

    Pattern* MakePiece(float collision)
    {
        pieces.push_back(std::make_unique<Pattern>(kSquare));
        Pattern* piece = pieces.back().get();
        piece->SetFabric(fabric);
        piece->SetCollisionThickness(collision);
        editor->patterns.push_back(piece);
        return piece;
    }
    static std::vector<Element*> Bound(std::initializer_list<Pattern*> list)
    {
        return std::vector<Element*>(list.begin(), list.end());
    }
    size_t StackSize() const { return editor->commandStack.size(); }

    std::unique_ptr<PatternEditor> editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
};

using CollisionField = KTDoubleSpinboxT<Pattern, float>;

std::unique_ptr<CollisionField> MakeCollisionField(bool allowZero)
{
    auto field = std::make_unique<CollisionField>([](Pattern* p, const float& v) { p->SetCollisionThickness(v); },
                                                  [](Pattern* p) { return p->GetCollisionThickness(); }, allowZero,
                                                  QStringLiteral("Collision"), true, 0, nullptr);
    field->ConnectSignals(false);
    field->form.doubleSpinBox->setRange(0.0, 1000.0);
    field->ConnectSignals(true);
    return field;
}

TEST_F(PropertyFieldTest, OneCommitReachesEveryObjectAndTheTwinAsOneUndoableCommand)
{
    Pattern* a = MakePiece(1.0f);
    Pattern* b = MakePiece(2.0f);
    Pattern* c = MakePiece(3.0f);
    Pattern* twin = MakePiece(7.0f);
    a->SetSymmetricPair(twin);
    auto field = MakeCollisionField(true);
    field->SetObjects(Bound({ a, b, c }));
    EXPECT_EQ(StackSize(), 0u);

    field->form.doubleSpinBox->setValue(5.0);

    for (Pattern* piece : { a, b, c, twin })
        EXPECT_FLOAT_EQ(piece->GetCollisionThickness(), 5.0f);
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_NE((dynamic_cast<UnReSetParameter<Pattern, float>*>(editor->commandStack[0].get())), nullptr);
    editor->Undo();
    EXPECT_FLOAT_EQ(a->GetCollisionThickness(), 1.0f);
    EXPECT_FLOAT_EQ(b->GetCollisionThickness(), 2.0f);
    EXPECT_FLOAT_EQ(c->GetCollisionThickness(), 3.0f);
    EXPECT_FLOAT_EQ(twin->GetCollisionThickness(), 7.0f);
    editor->Redo();
    for (Pattern* piece : { a, b, c, twin })
        EXPECT_FLOAT_EQ(piece->GetCollisionThickness(), 5.0f);
}

TEST_F(PropertyFieldTest, MixedValuesShowTheFirstInTheErrorColourAndRecordNothing)
{
    Pattern* a = MakePiece(2.0f);
    Pattern* b = MakePiece(2.0f);
    Pattern* c = MakePiece(3.0f);
    auto field = MakeCollisionField(true);
    field->SetObjects(Bound({ a, b }));
    EXPECT_FALSE(field->mixed);
    EXPECT_EQ(field->form.label->styleSheet(), QStringLiteral("color: #AFAFB2;"));
    field->SetObjects(Bound({ a, b, c }));
    EXPECT_TRUE(field->mixed);
    EXPECT_DOUBLE_EQ(field->form.doubleSpinBox->value(), 2.0);
    EXPECT_EQ(field->form.label->styleSheet(), QStringLiteral("color: #FB4747;"));
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_FLOAT_EQ(c->GetCollisionThickness(), 3.0f);
}

TEST_F(PropertyFieldTest, ReturnOnAnUntouchedFieldCommitsOnlyOverAMixedSelection)
{
    Pattern* a = MakePiece(2.0f);
    Pattern* b = MakePiece(2.0f);
    auto field = MakeCollisionField(true);
    field->show();
    field->SetObjects(Bound({ a, b }));
    field->form.doubleSpinBox->setFocus();
    QApplication::sendEvent(field->form.doubleSpinBox, new QFocusEvent(QEvent::FocusIn));
    QTest::keyClick(field->form.doubleSpinBox, Qt::Key_Return);
    EXPECT_EQ(StackSize(), 0u);

    Pattern* c = MakePiece(4.0f);
    field->SetObjects(Bound({ a, b, c }));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(field->form.doubleSpinBox, &focusIn);
    QTest::keyClick(field->form.doubleSpinBox, Qt::Key_Return);
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_FLOAT_EQ(c->GetCollisionThickness(), float(field->form.doubleSpinBox->value()));
}

TEST_F(PropertyFieldTest, ARefusedZeroShowsTheMessageOnceAndKeepsTheValue)
{
    Tessaly::Test::MessageSpy spy;
    Pattern* a = MakePiece(4.0f);
    auto field = MakeCollisionField(false);
    field->show();
    field->SetObjects(Bound({ a }));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(field->form.doubleSpinBox, &focusIn);
    field->form.doubleSpinBox->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field->form.doubleSpinBox, QStringLiteral("0"));
    QTest::keyClick(field->form.doubleSpinBox, Qt::Key_Return);

    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text, QStringLiteral("Input a value higher than 0."));
    EXPECT_FLOAT_EQ(a->GetCollisionThickness(), 4.0f);
    EXPECT_DOUBLE_EQ(field->form.doubleSpinBox->value(), 4.0);
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(PropertyFieldTest, TheWheelScrollsThePanelUntilTheFieldWasClicked)
{
    Pattern* a = MakePiece(4.0f);
    auto field = MakeCollisionField(true);
    field->show();
    field->SetObjects(Bound({ a }));
    auto wheel = [&field] {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field->form.doubleSpinBox, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel());
    EXPECT_FLOAT_EQ(a->GetCollisionThickness(), 4.0f);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(field->form.doubleSpinBox, &focusIn);
    EXPECT_TRUE(wheel());
    EXPECT_FLOAT_EQ(a->GetCollisionThickness(), 5.0f);
    EXPECT_EQ(StackSize(), 1u);
}

using LayerSlider = KTSpinSliderT<Pattern, int>;

std::unique_ptr<LayerSlider> MakeLayerSlider()
{
    auto slider = std::make_unique<LayerSlider>([](Pattern* p, const int& v) { p->SetLayer(v); },
                                                [](Pattern* p) { return int(p->GetLayerValue()); },
                                                QStringLiteral("Layer"), true, 0, nullptr);
    slider->SetRange(0, 100);
    return slider;
}

TEST_F(PropertyFieldTest, ASliderDragIsOneCommandWhoseUndoRestoresEachValue)
{
    Pattern* a = MakePiece(0.0f);
    Pattern* b = MakePiece(0.0f);
    Pattern* c = MakePiece(0.0f);
    a->SetLayer(20);
    b->SetLayer(30);
    c->SetLayer(40);
    auto slider = MakeLayerSlider();
    slider->SetObjects(Bound({ a, b, c }));

    QSlider* handle = slider->form.hSlider;
    handle->setSliderDown(true);
    for (int value = 25; value <= 80; value += 5) {
        handle->setValue(value);
        EXPECT_EQ(b->GetLayerValue(), uint32_t(value));
    }
    handle->setSliderDown(false);

    ASSERT_EQ(StackSize(), 1u);
    for (Pattern* piece : { a, b, c })
        EXPECT_EQ(piece->GetLayerValue(), 80u);
    editor->Undo();
    EXPECT_EQ(a->GetLayerValue(), 20u);
    EXPECT_EQ(b->GetLayerValue(), 30u);
    EXPECT_EQ(c->GetLayerValue(), 40u);
}

TEST_F(PropertyFieldTest, ASliderChangeWithoutPressAndReleaseIsCommittedWithUndo)
{
    Pattern* a = MakePiece(0.0f);
    a->SetLayer(10);
    auto slider = MakeLayerSlider();
    slider->SetObjects(Bound({ a }));
    slider->form.hSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(a->GetLayerValue(), 20u);
    ASSERT_EQ(StackSize(), 1u);
    editor->Undo();
    EXPECT_EQ(a->GetLayerValue(), 10u);
}

TEST_F(PropertyFieldTest, SelectAllWithSameValueComparesWithTheFirstBoundObjectAndIsUndoable)
{
    Pattern* a = MakePiece(2.0f);
    Pattern* b = MakePiece(3.0f);
    Pattern* c = MakePiece(2.0f);
    auto field = MakeCollisionField(true);
    b->lines[0]->Select();
    field->SetObjects(Bound({ a, b }));
    ASSERT_TRUE(field->SelectAllWithSameValue());
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(b->lines[0]->IsSelected());
    ASSERT_EQ(StackSize(), 1u);
    editor->Undo();
    // A shape's selection comes back as its parts.
    EXPECT_TRUE(b->lines[0]->IsSelected());
    EXPECT_FALSE(a->lines[0]->IsSelected());
}

TEST_F(PropertyFieldTest, TheNameFieldCommitsOnlyChangedNonEmptyText)
{
    Pattern* a = MakePiece(0.0f);
    Pattern* b = MakePiece(0.0f);
    SetElementName(a, QStringLiteral("Front"));
    SetElementName(b, QStringLiteral("Back"));
    KTEditorT<Element> field([](Element* e, const QString& t) { SetElementName(e, t); },
                             [](Element* e) { return e->GetName(); }, QStringLiteral("Name"), true, 0, nullptr);
    field.SetObjects(Bound({ a, b }));
    EXPECT_EQ(field.lineEdit->text(), QStringLiteral("Front"));

    emit field.lineEdit->editingFinished();
    EXPECT_EQ(StackSize(), 0u);
    field.lineEdit->setText(QString());
    emit field.lineEdit->editingFinished();
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_EQ(a->GetName(), QStringLiteral("Front"));

    field.lineEdit->setText(QStringLiteral("Sleeve"));
    emit field.lineEdit->editingFinished();
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_EQ(a->GetName(), QStringLiteral("Sleeve"));
    EXPECT_EQ(b->GetName(), QStringLiteral("Sleeve"));
    editor->Undo();
    EXPECT_EQ(a->GetName(), QStringLiteral("Front"));
    EXPECT_EQ(b->GetName(), QStringLiteral("Back"));
}

TEST_F(PropertyFieldTest, PerLineUndoRestoresTheLinesOfThePieceAndItsTwin)
{
    Pattern* a = MakePiece(0.0f);
    Pattern* twin = MakePiece(0.0f);
    a->SetSymmetricPair(twin);
    a->lines[0]->Select();
    a->lines[2]->Select();
    twin->lines[2]->elastic = true;
    KTCheckboxVT field([](Shape2D* s, bool v) { s->FillSelectedLineElastic(v); },
                       [](Shape2D* s) { return s->GetSelectedLineElastic(); }, nullptr, QStringLiteral("Elastic"), true,
                       0, nullptr);
    field.SetObjects(Bound({ a }));
    EXPECT_FALSE(field.IsChecked());

    field.form.checkBox->click();

    EXPECT_TRUE(a->lines[0]->elastic);
    EXPECT_TRUE(a->lines[2]->elastic);
    EXPECT_FALSE(a->lines[1]->elastic);
    EXPECT_TRUE(twin->lines[0]->elastic);
    ASSERT_EQ(StackSize(), 1u);
    a->lines[0]->Deselect();
    editor->Undo();
    EXPECT_FALSE(a->lines[0]->elastic);
    EXPECT_FALSE(a->lines[2]->elastic);
    EXPECT_FALSE(twin->lines[0]->elastic);
    EXPECT_TRUE(twin->lines[2]->elastic);
}

TEST_F(PropertyFieldTest, ThePageMixinHandsEachObjectOnceAndNothingForAnEmptySelection)
{
    Pattern* a = MakePiece(1.0f);
    Pattern* b = MakePiece(2.0f);
    PropertyEditorUtil util;
    auto field = MakeCollisionField(true);
    util.registeredItems.push_back(field.get());
    util.SetObjects(Bound({ a, b, a }));
    EXPECT_EQ(field->objects.size(), 2u);
    util.SetObjects({});
    EXPECT_EQ(field->objects.size(), 2u);
    EXPECT_TRUE(util.selection.empty());
}

TEST_F(PropertyFieldTest, WholeNumbersShownAfterTruncationReadBackWhatWasSet)
{
    Pattern* a = MakePiece(0.0f);
    a->lines[0]->Select();
    struct Case
    {
        float ratio;
        int shown;
    };
    for (const Case& c : { Case { 0.9f, 90 }, Case { 0.857f, 85 }, Case { 0.29f, 29 }, Case { 1.0f, 100 } }) {
        a->lines[0]->elasticRatio = c.ratio;
        EXPECT_EQ(a->GetSelectedLineElasticRatio(), std::vector<int32_t> { c.shown }) << c.ratio;
    }
    EXPECT_EQ(ShownWhole(2.7f), 2);
    EXPECT_EQ(ShownWhole(0.29f * 100.0f), 29);
}

TEST_F(PropertyFieldTest, AssignTextureLoadsTheImageBeforeTouchingAnyMaterial)
{
    Material first;
    Material second;
    KTSubPropertyItemT item;
    EXPECT_FALSE(item.AssignTexture({ &first, &second }, {}, QStringLiteral("/no/such/picture.png"), 0, true, 0));
    EXPECT_EQ(first.FindTexture(0), nullptr);
    EXPECT_EQ(StackSize(), 0u);

    const QString picture = QStringLiteral(TESSALYNE_ASSET_SOURCE_DIR "/Preset/DefaultImage/DummyFabric.png");
    ASSERT_TRUE(item.AssignTexture({ &first, &second }, {}, picture, 0, true, 0));
    Texture* made = first.FindTexture(0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, second.FindTexture(0));
    ASSERT_EQ(StackSize(), 1u);
    editor->Undo();
    EXPECT_EQ(first.FindTexture(0), nullptr);
    editor->Redo();
    EXPECT_EQ(first.FindTexture(0), made);
    editor->ClearUndoStack();
    first.ReleaseTextures();
    second.ReleaseTextures();
}

} // namespace
