#pragma once
// The widget base of every typed property field: its signals and the virtual slots the field kinds
// fill. Templates cannot carry signals, so every kind talks through these.

#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractSpinBox;
class QEvent;
class QObject;
class QSlider;
class QWheelEvent;

namespace Tessaly {

class KTPropertyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KTPropertyWidget(QWidget* parent);
    ~KTPropertyWidget() override;

    // Connects (true) or disconnects the form's signals to the slots; changes made from code run
    // disconnected and never commit.
    virtual void ConnectSignals(bool on);
    bool SignalsConnected() const { return connected; }

    // Disconnects the form's signals for the scope's life. The commit form reconnects at the end;
    // the restoring form puts back what was before (values shown from code).
    class Quiet
    {
    public:
        explicit Quiet(KTPropertyWidget& field, bool restore = false)
            : owner(field)
            , after(restore ? field.connected : true)
        {
            owner.ConnectSignals(false);
        }
        ~Quiet() { owner.ConnectSignals(after); }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        KTPropertyWidget& owner;
        bool after;
    };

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

protected:
    // The form's signal connections; ConnectSignals makes them when it connects.
    virtual std::vector<QMetaObject::Connection> MakeConnections() { return {}; }

    // The parts of a field edited in a spin box that the shared input handling uses.
    struct SpinBoxParts
    {
        QAbstractSpinBox* box = nullptr;
        QWidget* idleMark = nullptr;
        QWidget* editMark = nullptr;
        // Restyled with the focus when set.
        QSlider* slider = nullptr;
        // Selectors of the focused and of the idle look; no restyling when the idle one is empty.
        QString focusSelector;
        QString idleSelector;
        // A click into the text selects it, a click on the idle mark focuses the box.
        bool selectOnClick = true;
    };
    // Watches the parts; with plain on, the box also loses its buttons and context menu and its border.
    void InstallSpinBox(const SpinBoxParts& parts, bool plain = true);
    // The shared handling of focus, Escape, Return, leaving and the wheel for the installed box: the
    // wheel steps only after a focus armed it and the pointer has not left since. True when the event
    // is taken.
    bool FilterSpinBoxEvent(QObject* watched, QEvent* event);
    // The kinds' parts of it: keep the value at focus-in, put it back on Escape, confirm on Return.
    virtual void KeepFocusValue() { }
    virtual void RestoreFocusValue() { }
    virtual void ConfirmReturn() { }
    // Whole steps of a notch for a whole-number box.
    virtual void StepByWheel(QWheelEvent* wheel);

    SpinBoxParts spinParts;
    QString textColour;
    bool wheelArmed = false;

private:
    bool connected = false;
    std::vector<QMetaObject::Connection> connections;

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
