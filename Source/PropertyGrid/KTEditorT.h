#pragma once
// Text fields bound to a text parameter. Only a changed, non-empty text commits; a display-only
// field (no setter) never does.

#include "Common/ColorAndStyleSheet.h"
#include "GuiBase/MainFrameBase.h"
#include "KTWidget/KTEditor.h"
#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace Tessaly {

template<typename X> class KTEditorT : public KTEditor, public KTSubPropertyItemT
{
public:
    using Getter = PropertyGetter<X, QString>;
    using Setter = PropertySetter<X, QString>;

    KTEditorT(Setter set, Getter get, const QString& title, bool recordUndo, int level, QWidget* parent)
        : KTEditor(title, parent)
        , getter(std::move(get))
        , setter(std::move(set))
        , undo(recordUndo)
        , syncLevel(level)
    {
    }
    // Display-only.
    KTEditorT(Getter get, const QString& title, QWidget* parent)
        : KTEditor(title, parent)
        , getter(std::move(get))
    {
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        blockCommit = true;
        objects = bound;
        mixed = HasMixedValues<X, QString>(objects, getter);
        label->setEnabled(editable);
        lineEdit->setEnabled(editable);
        lineEdit->setReadOnly(!editable || !setter);
        labelNone->setPixmap(QPixmap());
        labelEdit->hide();
        const QString style = GetLabelStyleSheet(false);
        label->setStyleSheet(style);
        lineEdit->setStyleSheet(QStringLiteral("QLineEdit {background-color: transparent; border-color: transparent; "
                                               "color: %1;}QLineEdit[readOnly=\"true\"] {%2}")
                                    .arg(g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR, style));
        std::vector<QString> values;
        CollectValues<X, QString>(values, objects, getter);
        if (!values.empty()) {
            lineEdit->setText(values.front());
            lineEdit->setCursorPosition(0);
            shownText = values.front();
            ShowRow(true);
        } else {
            ShowRow(false);
        }
        blockCommit = false;
    }

    void OnEditingFinished() override
    {
        if (blockCommit || !setter)
            return;
        blockCommit = true;
        const QString text = lineEdit->text();
        if (text.isEmpty()) {
            // An empty name is refused: the field shows the name again.
            lineEdit->setText(shownText);
        } else if (text != shownText) {
            if (SetValue<X, QString>(getter, setter, text, undo, syncLevel)) {
                shownText = text;
                mixed = false;
                if (g_mainFrame && !objects.empty())
                    g_mainFrame->SelectInObjectBrowser(objects.front());
            }
        }
        blockCommit = false;
    }

    Getter getter;
    Setter setter;
    bool undo = true;
    int syncLevel = 0;

private:
    QString shownText;
    bool blockCommit = false;
};

} // namespace Tessaly
