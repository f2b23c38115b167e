#pragma once
// A labelled one-line text field of the property grid. Escape puts back the text it had when it got
// the focus; code that sets the text never produces editingFinished.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class KTEditor : public QWidget
{
    Q_OBJECT

public:
    KTEditor(QString title, QWidget* parent);
    ~KTEditor() override;

    void SetText(QString text);
    void SetReadOnly();

    QVBoxLayout* baseLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QLineEdit* lineEdit = nullptr;
    QVBoxLayout* VerticalNotifier = nullptr;
    QLabel* labelNone = nullptr;
    QLabel* labelEdit = nullptr;
    QString savedText;

signals:
    void editingFinished();

public slots:
    virtual void OnEditingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupUi();
};
