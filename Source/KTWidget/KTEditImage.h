#pragma once
// A labelled texture thumbnail of the property grid with open and delete buttons; the typed texture
// fields of the property editor fill in what choosing or deleting a texture does.

#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPixmap;
class QToolButton;

namespace Tessaly {
class Element;
}

class KTEditImage : public QWidget
{
    Q_OBJECT

public:
    KTEditImage(QString title, void* ownerContext);

    void SetThumbnail(const QPixmap* picture);
    virtual void SetEditable(bool editable) { Q_UNUSED(editable); }
    virtual void SetObjects(const QList<Tessaly::Element*>& objects) { Q_UNUSED(objects); }

    QHBoxLayout* baseLayout = nullptr;
    QLabel* label = nullptr;
    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lbModif = nullptr;
    QToolButton* btModif = nullptr;
    QToolButton* btDelete = nullptr;
    QString filePath;
    void* ownerContext = nullptr;

signals:
    void ImageChanged(QString String);
    void TextureChanged();

public slots:
    virtual void OnTextureChanged(QString str) { Q_UNUSED(str); }
    virtual void OnPushToolButton();
    virtual void OnPushDeleteToolButton() { }
    void OnFileOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
