#pragma once
// The avatar editor's three icon lists of ready-made avatars, hair and shoes. Each row carries its
// avatar-type tag (status tip) and its file relative to the asset folder (what's-this; "none" takes
// the hair or shoes off). A press hands the row to the editor, which loads it.

#include <QListWidget>

namespace Tessaly {

class DialogAvatarEditor;

class AvatarListWidget : public QListWidget
{
public:
    AvatarListWidget(QWidget* parent, DialogAvatarEditor* editor);
    ~AvatarListWidget() override = default;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DialogAvatarEditor* editor;
};

class HairListWidget : public QListWidget
{
public:
    HairListWidget(QWidget* parent, DialogAvatarEditor* editor);
    ~HairListWidget() override = default;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DialogAvatarEditor* editor;
};

class ShoesListWidget : public QListWidget
{
public:
    ShoesListWidget(QWidget* parent, DialogAvatarEditor* editor);
    ~ShoesListWidget() override = default;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DialogAvatarEditor* editor;
};

} // namespace Tessaly
