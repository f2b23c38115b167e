#pragma once
// One row of the property grid: a property widget beside a marker column, with optional sub-items
// under a separator that open and close by the markers, a check box, a radio button or a colour
// field that is the row's main widget.

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class KTPropertyItem : public QWidget
{
    Q_OBJECT

public:
    explicit KTPropertyItem(QObject* mainWidget);

    void AddWidget(QWidget* widget);
    void AddSubItem(QWidget* widget);
    void AddSubItemWithMargins(QWidget* widget, int left, int right);
    void OpenSubItems();

    // the form
    QVBoxLayout* widgetLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* detailLayout = nullptr;
    QLabel* lbNone = nullptr;
    QLabel* lbClose = nullptr;
    QLabel* lbOpen = nullptr;
    QVBoxLayout* lineLayout = nullptr;
    QFrame* line = nullptr;
    QVBoxLayout* frameLayout = nullptr;
    QFrame* childFrame = nullptr;
    QVBoxLayout* subSetLayout = nullptr;

    bool bHideMarkers = false;
    bool bHasSubItems = false;
    bool bRefreshEnabled = true;
    bool bUserOpened = true;
    bool bKeepHidden = false;
    QObject* mainWidget = nullptr;

public slots:
    void ShowSubItemAndTreeController(bool b);

private slots:
    void ShowSubItem(bool b);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupUi();
    void SetSeparatorStyle();
};
