#pragma once
// The widget base of every typed property field: its signals and the virtual slots the field kinds
// fill. Templates cannot carry signals, so every kind talks through these.

#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QString>
#include <QWidget>

class QEvent;
class QObject;

namespace Tessaly {

class KTPropertyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KTPropertyWidget(QWidget* parent);
    ~KTPropertyWidget() override;

    // Connects (true) or disconnects the form's signals to the slots; changes made from code run
    // disconnected and never commit.
    virtual void ConnectSignals(bool connect) { Q_UNUSED(connect); }

    // The theme's input-box look of a focused field, with the colour its style sheet named.
    static QString FocusedBoxStyle(const QString& selector, const QString& colour);
    static QString IdleBoxStyle(const QString& selector, const QString& colour);
    // The text after " color:" up to the next ";" in a style sheet, or empty.
    static QString FindTextColour(const QString& styleSheet);
    static QString SliderStyle(bool active);

signals:
    void ktEditingFinished();
    void ktEditingFinishedWithChanges();
    void CheckTriggered(bool checked);
    void SubItemTriggered(bool show);
    void KTCurrentIndexChanged(int index);
    void editingFinishedWithChanges();
    void SliderChanged(int eventType);
    void SliderChanged();
    void editingFinished();

public slots:
    virtual void OnEditingFinished() { }
    virtual void OnCheckValue() { }
    virtual void OnClick() { }
    virtual void OnCurrentIndexChanged(int index) { Q_UNUSED(index); }
    virtual void OnSetRealTextValue() { }
    virtual void OnSliderValueChange() { }
    virtual void OnSliderPress() { }
    virtual void OnSliderRelease() { }
    virtual void OnShowRealValue() { }
    virtual void OnHideRealValue() { }
    virtual void OnSetSliderValue() { }
    virtual void OnSetSpinValue() { }
};

} // namespace Tessaly
