#pragma once
// The one progress window of long operations. Begin/End bracket an operation and nest; a paused
// level stops the 3D tick and drawing and restores both exactly as they were.

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <deque>

class QLabel;
class QVBoxLayout;

namespace Tessaly {

class KTProgressBar : public QWidget
{
    Q_OBJECT

public:
    KTProgressBar(QWidget* parent, QPoint position);
    ~KTProgressBar() override;

    QLabel* label = nullptr;
    QVBoxLayout* formLayout = nullptr;
    QPixmap* background = nullptr;
    QPixmap leftImage, middleImage, rightImage;
    QRect geometryAtPress;
    int pressX = 0, pressY = 0;
    int leftX = 14, middleX = 0, rightX = 0, imageY = 41;
    int middleWidth = 0, middleHeight = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Shows the text and percentage and sizes the bar (325 px for 100 %).
void SetProgressBarValue(KTProgressBar* bar, const QString& text, int percent, bool show);

class ProgressBarStatus
{
public:
    virtual ~ProgressBarStatus() = default;
    bool m_bViewRunning = true;
    bool m_bPauseView = false;
    bool m_bDrawEnabled = true;
};

class KTProgressManager : public QObject
{
public:
    explicit KTProgressManager(QWidget* parent);
    ~KTProgressManager() override;

    void Begin(bool pause);
    void End();
    void SetProgress(int percent);
    void SetProgressText(const QString& text, int percent);
    bool IsShown() const;

    // The first focused widget below the root, depth first; null for none.
    static QWidget* FindFocusWidget(QWidget* root);

    bool m_bViewRunning = true;
    bool m_bPauseView = false;
    bool m_bDrawEnabled = true;
    int m_displayMode = 1;
    std::deque<ProgressBarStatus> m_statusStack;
    bool m_bAcceptBegin = true;
    QWidget* m_pParentWidget = nullptr;
    QWidget* m_pFocusWidget = nullptr;
    QWidget* m_pNoticeProgressWidget = nullptr;
    KTProgressBar* m_pProgressBar = nullptr;
    QPoint m_position;
};

extern KTProgressManager* g_progressManager;

} // namespace Tessaly
