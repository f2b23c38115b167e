#include "KTWidget/KTEditImage.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/FileDialog.h"
#include "GuiBase/MainFrameBase.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

KTEditImage::KTEditImage(QString title, void* context)
    : QWidget(nullptr)
    , ownerContext(context)
{
    setObjectName(QStringLiteral("KTEditImage"));
    resize(155, 23);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("KTEditImage"));
    baseLayout = new QHBoxLayout(this);
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumHeight(22);
    label->setMaximumSize(16777215, 22);
    baseLayout->addWidget(label);
    baseLayout->addStretch(1);
    gridLayout = new QGridLayout();
    gridLayout->setSpacing(0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    lbModif = new QLabel(this);
    lbModif->setObjectName(QStringLiteral("lbModif"));
    lbModif->setFixedSize(61, 19);
    lbModif->setAutoFillBackground(true);
    lbModif->setScaledContents(true);
    horizontalLayout->addWidget(lbModif);
    gridLayout->addLayout(horizontalLayout, 0, 1);
    btModif = new QToolButton(this);
    btModif->setObjectName(QStringLiteral("btModif"));
    btModif->setFixedSize(19, 19);
    btModif->setIconSize(QSize(19, 19));
    btModif->setCheckable(true);
    btModif->setAutoFillBackground(true);
    gridLayout->addWidget(btModif, 0, 2);
    btDelete = new QToolButton(this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btDelete->setFixedSize(19, 19);
    btDelete->setIconSize(QSize(19, 19));
    gridLayout->addWidget(btDelete, 0, 3);
    baseLayout->addLayout(gridLayout);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    btModif->setStyleSheet(QStringLiteral(
        "QToolButton {background-image: url(:Tessalyne/Resources/Property/property_btn_texture_none.png);} "
        "QToolButton:hover {background-repeat: no-repeat; background-image: "
        "url(:Tessalyne/Resources/Property/property_btn_texture_over.png); }QToolButton:pressed {background-repeat: "
        "no-repeat; background-image: url(:Tessalyne/Resources/Property/property_btn_texture_on.png); }"));
    btDelete->setStyleSheet(QStringLiteral(
        "QToolButton {background-image: url(:Tessalyne/Resources/Property/property_btn_del_none.png);} "
        "QToolButton:hover {background-repeat: no-repeat; background-image: "
        "url(:Tessalyne/Resources/Property/property_btn_del_over.png); }QToolButton:pressed {background-repeat: "
        "no-repeat; background-image: url(:Tessalyne/Resources/Property/property_btn_del_on.png); }"));
    connect(btModif, &QToolButton::clicked, this, &KTEditImage::OnPushToolButton);
    connect(btDelete, &QToolButton::clicked, this, &KTEditImage::OnPushDeleteToolButton);
    lbModif->installEventFilter(this);
    label->setText(title);
}

void KTEditImage::SetThumbnail(const QPixmap* picture)
{
    if (picture) {
        lbModif->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        lbModif->setPixmap(*picture);
    } else {
        lbModif->setPixmap(QPixmap());
    }
}

void KTEditImage::OnPushToolButton()
{
    if (Tessaly::g_mainFrame) {
        Tessaly::g_mainFrame->CancelCurrentActions();
        Tessaly::g_mainFrame->Pause3DViewTimer();
    }
    OnFileOpen();
}

void KTEditImage::OnFileOpen()
{
    QString folder;
    if (!filePath.isEmpty() && QFileInfo(filePath).isFile()) {
        folder = QFileInfo(filePath).absolutePath();
    } else {
        QSettings settings(Tessaly::AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
        folder = settings.value(QStringLiteral("LastLoadedTextureImageFilePath")).toString();
        if (folder.isEmpty())
            folder = Tessaly::GetAssetFolder();
    }
    const QString filter = QStringLiteral("Image File (")
        + QStringLiteral("*.jpg *.jpeg *.png *.bmp *.wbmp *.psd *.ico *.tga *.tif *.tiff *.gif *.mng *.jng *.dds *.hdr "
                         "*.koa *.lbm *.iff *.pbm *.pcd *.pcx *.pgm *.ppm *.ras *.cut *.xmb *.xpm *.sgi *.g3 *.exr "
                         "*j2k *.jp2 *.pfm *.pict *.pct")
        + QStringLiteral(")");
    const QString path = Tessaly::OpenFileDialog(this, tr("Open File"), folder, filter);
    if (!path.isEmpty())
        emit ImageChanged(path);
    btModif->setChecked(false);
    if (Tessaly::g_mainFrame) {
        Tessaly::g_mainFrame->CancelCurrentActions();
        Tessaly::g_mainFrame->Resume3DViewTimer();
    }
}

bool KTEditImage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("lbModif")
        && lbModif->isEnabled())
        OnPushToolButton();
    return QWidget::eventFilter(watched, event);
}
