#pragma once
// The sub-inner look (a sunken edge on the base colour) and two collapsible sections: KTGroupBox
// with a title check box, KTGroupFrame with a title picture and bold title.

#include <QFrame>

class QCheckBox;

namespace Tessaly {

// Names the frame "frame_SubInner" and gives it the theme's base background and sunken border.
void ApplySubInnerFrameStyle(QFrame* frame);

class KTSubInnerFrame : public QFrame
{
public:
    explicit KTSubInnerFrame(QWidget* parent);
    // Keeps the look's name: a form that names the frame leaves it as it is.
    void setObjectName(const QString&) { }
};

class KTGroupBox : public QFrame
{
    Q_OBJECT

public:
    explicit KTGroupBox(QWidget* parent);

    void SetTitle(const QString& title);
    // Shows or hides the section's frames; emits nothing.
    void SetSectionOpen(bool open);
    void setObjectName(const QString&) { }

    bool bSectionOpen = false;
    QCheckBox* titleCheckBox = nullptr;

signals:
    void ChangeCheckStatus(int state);
    void ChangeVisibleStatus(bool visible);

public slots:
    void OnChangeCheckStatus(int state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class KTGroupFrame : public QFrame
{
    Q_OBJECT

public:
    explicit KTGroupFrame(QWidget* parent);

    void SetTitle(const QString& title);
    void ShowSections(bool show);
    void setObjectName(const QString&) { }

    bool bSectionOpen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Tessaly
