#include "KTWidget/KTPropertyItem.h"

#include "Common/ColorAndStyleSheet.h"
#include "KTWidget/KTEditColor.h"
#include "PropertyGrid/KTSubPropertyItemT.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QVBoxLayout>

using Tessaly::g_colorAndStyleSheet;

namespace {

// Connects a signal of a property widget class that this folder does not see by its signature;
// a class that lacks it is simply not connected.
void ConnectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    const int signalIndex = sender->metaObject()->indexOfSignal(signal);
    const int slotIndex = receiver->metaObject()->indexOfSlot(slot);
    if (signalIndex < 0 || slotIndex < 0)
        return;
    QObject::connect(sender, sender->metaObject()->method(signalIndex), receiver,
                     receiver->metaObject()->method(slotIndex));
}

bool IsRadioButtonWidget(const QObject* widget)
{
    for (const QMetaObject* meta = widget->metaObject(); meta; meta = meta->superClass()) {
        const QByteArray name(meta->className());
        if (name == "KTRadioButton" || name.endsWith("::KTRadioButton"))
            return true;
    }
    return false;
}

} // namespace

KTPropertyItem::KTPropertyItem(QObject* main)
    : QWidget(nullptr)
    , mainWidget(main)
{
    SetupUi();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    bHasSubItems = true;
    ShowSubItem(false);
    bHasSubItems = false;
    lbClose->hide();
    childFrame->setStyleSheet(QStringLiteral("QFrame{background-color:%1;} QWidget{background-color:%1;}")
                                  .arg(g_colorAndStyleSheet.KT_BG_BASE_1DEPTH_COLOR));
    SetSeparatorStyle();
    lbClose->installEventFilter(this);
    lbOpen->installEventFilter(this);
}

void KTPropertyItem::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KTPropertyItem"));
    resize(94, 70);
    setWindowTitle(tr("KTPropertyItem"));
    widgetLayout = new QVBoxLayout(this);
    widgetLayout->setObjectName(QStringLiteral("widgetLayout"));
    widgetLayout->setSpacing(0);
    widgetLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(0);
    detailLayout = new QVBoxLayout();
    detailLayout->setSpacing(0);
    auto marker = [this](const char* name, const char* picture) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setFixedSize(19, 19);
        label->setIndent(0);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (picture)
            label->setPixmap(QPixmap(QLatin1String(picture)));
        return label;
    };
    lbNone = marker("lbNone", nullptr);
    lbClose = marker("lbClose", ":/Tessalyne/Resources/Property/property_icon_close.png");
    lbOpen = marker("lbOpen", ":/Tessalyne/Resources/Property/property_icon_open.png");
    detailLayout->addWidget(lbNone);
    detailLayout->addWidget(lbClose);
    detailLayout->addWidget(lbOpen);
    horizontalLayout->addLayout(detailLayout);
    verticalLayout->addLayout(horizontalLayout);
    lineLayout = new QVBoxLayout();
    lineLayout->setSpacing(0);
    lineLayout->setContentsMargins(19, -1, -1, -1);
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMinimumSize(0, 0);
    line->setMaximumSize(16777215, 16777215);
    lineLayout->addWidget(line);
    verticalLayout->addLayout(lineLayout);
    frameLayout = new QVBoxLayout();
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(19, -1, -1, -1);
    childFrame = new QFrame(this);
    childFrame->setObjectName(QStringLiteral("childFrame"));
    childFrame->setFrameShape(QFrame::NoFrame);
    childFrame->setFrameShadow(QFrame::Plain);
    childFrame->setLineWidth(0);
    childFrame->setMidLineWidth(0);
    subSetLayout = new QVBoxLayout(childFrame);
    subSetLayout->setSpacing(0);
    subSetLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(childFrame);
    verticalLayout->addLayout(frameLayout);
    widgetLayout->addLayout(verticalLayout);
}

void KTPropertyItem::SetSeparatorStyle()
{
    line->setStyleSheet(
        QStringLiteral("QFrame {background-image: url(%1); background-repeat: repeat-x; border: none;}")
            .arg(g_colorAndStyleSheet.KT_LINE_BASE_IMG_PATH));
}

void KTPropertyItem::AddWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (auto* color = qobject_cast<Tessaly::KTEditColor*>(widget))
        connect(color, &Tessaly::KTEditColor::ColorSubItemShow, this, &KTPropertyItem::ShowSubItem);
    if (widget->objectName() == QLatin1String("KTCheckbox")) {
        ConnectBySignature(widget, "CheckTriggered(bool)", this, "ShowSubItemAndTreeController(bool)");
        ConnectBySignature(widget, "SubItemTriggered(bool)", this, "ShowSubItem(bool)");
    }
    if (IsRadioButtonWidget(widget))
        ConnectBySignature(widget, "SubItemTriggered(bool)", this, "ShowSubItem(bool)");
    horizontalLayout->addWidget(widget, 0);
    if (auto* typed = dynamic_cast<KTSubPropertyItemT*>(widget))
        typed->ownerRow = this;
}

void KTPropertyItem::AddSubItem(QWidget* widget)
{
    AddSubItemWithMargins(widget, g_colorAndStyleSheet.KT_MARGIN_SUBITEM_LEFT_SIZE.toInt(),
                          g_colorAndStyleSheet.KT_MARGIN_SUBITEM_RIGHT_SIZE.toInt());
}

void KTPropertyItem::AddSubItemWithMargins(QWidget* widget, int left, int right)
{
    auto* wrapper = new QVBoxLayout();
    wrapper->setSpacing(0);
    wrapper->setContentsMargins(left, 0, right, 0);
    wrapper->addWidget(widget);
    subSetLayout->addLayout(wrapper);
    if (mainWidget && mainWidget->objectName() == QLatin1String("KTCheckbox")) {
        lbOpen->hide();
        lbClose->hide();
        lbNone->show();
        wrapper->setContentsMargins(0, 0, right, 0);
        bHasSubItems = true;
        return;
    }
    if (!lbClose->isVisible() && !bHideMarkers) {
        lbClose->show();
        lbNone->hide();
        wrapper->setContentsMargins(0, 0, right, 0);
    }
    bHasSubItems = true;
}

void KTPropertyItem::ShowSubItem(bool b)
{
    if (!bHasSubItems)
        return;
    if (!bHideMarkers) {
        lbClose->setVisible(!b);
        lbOpen->setVisible(b);
    }
    childFrame->setVisible(b);
    SetSeparatorStyle();
}

void KTPropertyItem::ShowSubItemAndTreeController(bool b)
{
    lbNone->hide();
    ShowSubItem(b);
    if (bHasSubItems && b) {
        lbNone->hide();
        lbClose->hide();
        lbOpen->show();
    } else {
        lbClose->hide();
        lbOpen->hide();
        lbNone->show();
    }
}

void KTPropertyItem::OpenSubItems()
{
    lbNone->hide();
    if (!bHasSubItems)
        return;
    if (!bHideMarkers) {
        lbClose->hide();
        lbOpen->show();
    }
    childFrame->show();
    SetSeparatorStyle();
}

bool KTPropertyItem::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnabled() && event->type() == QEvent::MouseButtonPress) {
        if (watched->objectName() == QLatin1String("lbClose")) {
            ShowSubItem(true);
            bUserOpened = true;
        } else if (watched->objectName() == QLatin1String("lbOpen")) {
            ShowSubItem(false);
            bUserOpened = false;
        }
    }
    return false;
}
