#pragma once
// The toolkit's tab container. The plain form holds the owner's pages; the plus form ends its tab
// row with a disabled tab carrying a plus button, and every page added to it can be closed.

#include <QPushButton>
#include <QTabWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Tessaly {

class CloseButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CloseButton(QWidget* parent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class KTQTabWidgetEdit : public QTabWidget
{
    Q_OBJECT

public:
    KTQTabWidgetEdit();
    void AddPlusTab();
    QTabBar* TabBar() const { return tabBar(); }

    QLabel* hintLabel = nullptr;
    QPushButton* plusButton = nullptr;

signals:
    void PlusButtonClicked();
};

class KTTabWidget : public QWidget
{
    Q_OBJECT

public:
    KTTabWidget(QWidget* firstPage, const QString& title);
    explicit KTTabWidget(bool plusForm);

    void AddTab(QWidget* page, const QString& title);
    void SetCurrentIndex(int index);

    KTQTabWidgetEdit* tabWidget = nullptr;
    QVBoxLayout* baseLayout = nullptr;
    bool plusForm = false;

signals:
    void currentChanged(int index);
    void TabClosed(int index);

public slots:
    void tabCloseRequested(int index);

private:
    void SetupForm(QWidget* firstPage, const QString& title);
    void ConnectRelays();
    void DisconnectRelays();
    void InsertTabBeforePlus(QWidget* page, const QString& title);
    QMetaObject::Connection currentRelay;
    QMetaObject::Connection closeRelay;
};

} // namespace Tessaly
