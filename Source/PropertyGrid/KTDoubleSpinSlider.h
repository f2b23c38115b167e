#pragma once
// A real value edited as a level (level box and slider) on the channel's uneven scale, with an
// openable row that shows and takes the exact value.

#include "Common/ColorAndStyleSheet.h"
#include "Common/SliderLevels.h"
#include "PropertyGrid/KTPropertyForms.h"
#include "PropertyGrid/KTPropertyWidgetT.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

namespace Tessaly {

// The pattern's pressure channel.
inline constexpr int kPressureChannel = 12;

template<typename X> class KTDoubleSpinSliderT : public KTPropertyWidgetT<X, float>
{
public:
    // A typed value the field refuses (non-positive density, for one): true keeps it out.
    using Refuse = std::function<bool(float)>;

    KTDoubleSpinSliderT(const QString& label, const QString& scale, QWidget* parent, int channelNumber)
        : KTPropertyWidgetT<X, float>(parent)
        , channel(channelNumber)
    {
        form.setupUi(this);
        form.lbSliderNone->show();
        form.lbSliderModif->hide();
        ShowRealValueArea(false);
        form.frameReal->setStyleSheet(QStringLiteral("QFrame{background: %1;} QWidget{background: %1;} QLabel{background: %1;}")
                                          .arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR));
        this->InstallSpinBox({ form.spinBox, form.lbSliderNone, form.lbSliderModif, form.hSlider, QString(),
                               QStringLiteral("QSpinBox"), true },
                             false);
        for (QObject* watched : { static_cast<QObject*>(form.lineReal), static_cast<QObject*>(form.lbOpen),
                                  static_cast<QObject*>(form.lbClose), static_cast<QObject*>(form.lbRealNone) })
            watched->installEventFilter(this);
        form.spinBox->setStyleSheet(QStringLiteral("border-color: transparent;"));
        form.spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
        form.hSlider->setStyleSheet(KTPropertyWidget::SliderStyle(false));
        form.hSlider->setRange(0, 99);
        form.spinBox->setRange(0, 100);
        if (!label.isEmpty())
            form.lbPropertyName->setText(label);
        if (!scale.isEmpty())
            form.lbPropertyScale->setText(scale);
        this->undo = true;
        this->ConnectSignals(true);
    }

    std::vector<QMetaObject::Connection> MakeConnections() override
    {
        return { QObject::connect(form.hSlider, &QSlider::valueChanged, this, [this] { this->OnSliderValueChange(); }),
                 QObject::connect(form.hSlider, &QSlider::sliderPressed, this, [this] { this->OnSliderPress(); }),
                 QObject::connect(form.hSlider, &QSlider::sliderReleased, this, [this] { this->OnSliderRelease(); }),
                 QObject::connect(form.spinBox, &QSpinBox::valueChanged, this, [this] { this->OnEditingFinished(); }),
                 QObject::connect(form.lineReal, &QLineEdit::editingFinished, this, [this] { this->OnSetRealTextValue(); }) };
    }

    void SetRanges(int minimum, int maximum, int levelMinimum, int levelMaximum)
    {
        KTPropertyWidget::Quiet quiet(*this);
        form.hSlider->setRange(minimum, maximum);
        form.hSlider->setPageStep((maximum - minimum) / 10);
        form.spinBox->setRange(levelMinimum, levelMaximum);
    }

    void ShowRealValueArea(bool show)
    {
        form.lbClose->setVisible(show);
        form.lbPropertyScale->setVisible(show);
        form.lbRealNone->setVisible(show);
        form.lineReal->setVisible(show);
        form.lbOpen->setVisible(!show);
        form.lbRealModif->hide();
    }
    void OnShowRealValue() override { ShowRealValueArea(true); }
    void OnHideRealValue() override { ShowRealValueArea(false); }

    // The exact value: the text as a number, 0 when it is none.
    float GetValue() override
    {
        bool ok = false;
        const float value = QLocale::c().toFloat(form.lineReal->text().trimmed(), &ok);
        return ok ? value : 0.0f;
    }

    QString FormatValue(float value) const { return QLocale::c().toString(double(value), 'f', decimals); }

    // Shows a value in all three controls without committing.
    void ShowValue(float value)
    {
        KTPropertyWidget::Quiet quiet(*this, true);
        form.lineReal->setText(FormatValue(value));
        form.lineReal->setCursorPosition(0);
        form.hSlider->setValue(PhysicalValueToLevel(value, channel));
        form.spinBox->setValue(form.hSlider->value());
    }

    void SetObjects(const std::vector<Element*>& bound) override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->objects = bound;
        this->mixed = this->template HasMixedValues<X, float>(this->objects, this->getter);
        const QString colour = this->mixed ? g_colorAndStyleSheet.KT_FONT_INPUTBOX_ERROR_COLOR
                                           : g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR;
        const QString labelStyle = this->mixed ? QStringLiteral("QLabel { color: %1;}") : QStringLiteral("QLabel { color : %1;}");
        form.lbPropertyName->setStyleSheet(labelStyle.arg(colour));
        form.lbPropertyScale->setStyleSheet(labelStyle.arg(colour));
        form.spinBox->setStyleSheet(QStringLiteral("QSpinBox { border-color: transparent; color: %1;}").arg(colour));
        form.lineReal->setStyleSheet(QStringLiteral("QLineEdit { border-color: transparent; color: %1;}").arg(colour));
        std::vector<float> values;
        this->template CollectValues<X, float>(values, this->objects, this->getter);
        if (!values.empty()) {
            ShowValue(values.front());
            this->ShowRow(true);
        } else {
            this->ShowRow(false);
        }
    }

    // A typed level.
    void OnEditingFinished() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        const int level = form.spinBox->value();
        form.hSlider->setValue(level);
        const float value = LevelToPhysicalValue(level, channel);
        form.lineReal->setText(FormatValue(value));
        form.lineReal->setCursorPosition(0);
        this->template SetValue<X, float>(this->getter, this->setter, value, this->undo, this->syncLevel);
    }

    // A typed exact value; the text stays as typed.
    void OnSetRealTextValue() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        bool ok = false;
        const float value = QLocale::c().toFloat(form.lineReal->text().trimmed(), &ok);
        const bool untouched = form.lineReal->text() == savedRealText && !(this->mixed && this->objects.size() > 1);
        if (!ok || (refuse && refuse(value)) || untouched) {
            // A non-number or a refused value puts the shown value back and commits nothing;
            // an untouched text commits only over a mixed selection.
            if (!ok || (refuse && refuse(value)))
                RestoreShownValue();
            return;
        }
        const int level = PhysicalValueToLevel(value, channel);
        form.hSlider->setValue(level);
        form.spinBox->setValue(level);
        this->template SetValue<X, float>(this->getter, this->setter, value, this->undo, this->syncLevel);
        savedReal = value;
        savedRealText = form.lineReal->text();
    }

    void OnSliderPress() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->template TakePressSnapshot<X, float>(this->getter);
    }

    void OnSliderValueChange() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        const int level = form.hSlider->value();
        form.spinBox->setValue(level);
        const float value = LevelToPhysicalValue(level, channel);
        form.lineReal->setText(FormatValue(value));
        form.lineReal->setCursorPosition(0);
        // A change without press and release (keys, a groove click) is a commit of its own.
        const bool dragging = form.hSlider->isSliderDown();
        this->template SetValue<X, float>(this->getter, this->setter, value, dragging ? false : this->undo,
                                          this->syncLevel);
    }

    void OnSliderRelease() override
    {
        KTPropertyWidget::Quiet quiet(*this);
        this->template CommitSliderRelease<X, float>(this->getter, this->setter, GetValue(), this->undo,
                                                     this->syncLevel);
    }

    // Return on an unchanged level box: only a mixed selection takes the level's value.
    void CommitLevelIfChanged()
    {
        if (this->objects.size() < 2 || !this->mixed)
            return;
        OnEditingFinished();
    }

    Ui_KTDoubleSpinSlider form;
    int channel = kPressureChannel;
    int decimals = 2;
    int savedLevel = 0;
    QString savedRealText;
    float savedReal = 0.0f;
    Refuse refuse;

protected:
    void KeepFocusValue() override { savedLevel = form.spinBox->value(); }
    void RestoreFocusValue() override { form.spinBox->setValue(savedLevel); }
    void ConfirmReturn() override
    {
        form.spinBox->interpretText();
        this->focusNextChild();
        if (form.spinBox->value() == savedLevel)
            CommitLevelIfChanged();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == form.spinBox || watched == form.hSlider || watched == form.lbSliderNone
            || watched->objectName() == QLatin1String("qt_spinbox_lineedit"))
            return this->FilterSpinBoxEvent(watched, event);
        if (watched == form.lineReal) {
            switch (type) {
            case QEvent::FocusIn:
                form.lbRealNone->hide();
                form.lbRealModif->show();
                savedRealText = form.lineReal->text();
                savedReal = GetValue();
                return false;
            case QEvent::FocusOut:
                form.lbRealNone->show();
                form.lbRealModif->hide();
                return false;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Escape) {
                    form.lineReal->setText(savedRealText);
                    return false;
                }
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    this->focusNextChild();
                    return true;
                }
                return false;
            }
            case QEvent::MouseButtonPress:
                if (!form.lineReal->hasSelectedText()) {
                    form.lineReal->selectAll();
                    return true;
                }
                return false;
            default:
                return false;
            }
        }
        if (type == QEvent::MouseButtonPress) {
            if (watched == form.lbOpen)
                OnShowRealValue();
            else if (watched == form.lbClose)
                OnHideRealValue();
            else if (watched == form.lbRealNone) {
                form.lineReal->setFocus();
                form.lineReal->selectAll();
            }
        }
        return false;
    }

private:
    void RestoreShownValue()
    {
        std::vector<float> values;
        this->template CollectValues<X, float>(values, this->objects, this->getter);
        if (!values.empty())
            ShowValue(values.front());
    }
};

} // namespace Tessaly
