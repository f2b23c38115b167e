#include "KTWidget/KTColorPalette/KTColorSwatchChip.h"

#include "Common/ColorAndStyleSheet.h"
#include "Common/KTMessage.h"
#include "Common/ProgramMode.h"
#include "KTWidget/KTColorPalette/KTColorPalette.h"
#include "KTWidget/KTColorPalette/KTCustomColorPalette.h"
#include "KTWidget/KTColorSwatchPalette/KTColorSwatchPaletteFrame.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>

namespace Tessaly {

KTColorSwatchChip::KTColorSwatchChip(QWidget* ownerWidget, int chipIndex, float chipZoom, int nameWidth, int chipKind,
                                     const int& mode)
    : QWidget(ownerWidget)
{
    SetupUi();
    owner = qobject_cast<KTColorPalette*>(ownerWidget);
    index = chipIndex;
    kind = chipKind;
    zoom = chipZoom;
    setAcceptDrops(kind == CustomChip);
    displayMode = mode;
    nameLabel->setVisible(displayMode != 0);
    UpdateName();
    UpdateColorPixmap(zoom);
    ApplyZoom(zoom);
    nameLabel->setMaximumWidth(nameWidth);
    if (kind == CustomChip)
        nameEditor->setMaximumWidth(nameWidth);
    if (const ColorSwatchEntry* entry = GetEntry())
        setToolTip(entry->name);
}

void KTColorSwatchChip::SetupUi()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KTColorSwatchChip"));
    guideLine = new QWidget(this);
    guideLine->setObjectName(QStringLiteral("GuideLineWidget"));
    guideLine->setStyleSheet(
        QStringLiteral("QWidget#GuideLineWidget {background: %1}").arg(g_colorAndStyleSheet.KT_HIGHLIGHT_PROPERTY_COLOR));
    guideLine->hide();
    colorLabel = new QLabel(this);
    colorLabel->setObjectName(QStringLiteral("ColorLabel"));
    colorLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    colorLabel->setAutoFillBackground(true);
    colorLabel->installEventFilter(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colorLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("colorNameLabel"));
    nameLabel->setContentsMargins(4, 0, 4, 0);
    nameLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    nameLabel->installEventFilter(this);
    nameEditor = new QLineEdit(this);
    nameEditor->setObjectName(QStringLiteral("colorNameLineEdit"));
    nameEditor->setContextMenuPolicy(Qt::NoContextMenu);
    nameEditor->setContentsMargins(4, 0, 4, 0);
    nameEditor->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    nameEditor->hide();
    connect(nameEditor, &QLineEdit::textEdited, this, &KTColorSwatchChip::OntextChanged);
    connect(nameEditor, &QLineEdit::returnPressed, this, &KTColorSwatchChip::OnreturnPressed);
    nameEditor->installEventFilter(this);
    horizontalLayout->addWidget(guideLine);
    horizontalLayout->addWidget(colorLabel);
    horizontalLayout->addWidget(nameLabel);
    horizontalLayout->addWidget(nameEditor);
}

ColorSwatchEntry* KTColorSwatchChip::GetEntry() const
{
    if (!owner || index < 0)
        return nullptr;
    if (kind == CustomChip)
        return index < owner->customColors.size() ? owner->customColors.at(index) : nullptr;
    if (kind == LibraryChip && owner->swatchLibrary) {
        const int tab = owner->swatchLibrary->CurrentTabIndex();
        if (tab < 0 || tab >= int(owner->swatchLists.size()))
            return nullptr;
        const ColorSwatchList& list = owner->swatchLists[size_t(tab)];
        return index < list.size() ? list.at(index) : nullptr;
    }
    return nullptr;
}

float KTColorSwatchChip::PaletteZoom() const
{
    return zoom;
}

void KTColorSwatchChip::ApplyZoom(float z)
{
    zoom = z;
    const int side = int(z * 22);
    colorLabel->setFixedSize(side, side);
    guideLine->setFixedWidth(3);
    guideLine->setFixedHeight(int(z * 22 - 1));
    const int nameWidth = int(z * 60);
    nameLabel->setMinimumWidth(nameWidth);
    nameLabel->setMaximumWidth(nameWidth);
    nameLabel->setFixedHeight(side);
    nameEditor->setMinimumWidth(nameWidth);
    nameEditor->setMaximumWidth(nameWidth);
    nameEditor->setFixedHeight(side);
    UpdateColorPixmap(z);
}

void KTColorSwatchChip::UpdateColorPixmap(float z)
{
    const int side = std::max(int(z * 22), 1);
    QPixmap picture(side, side);
    const ColorSwatchEntry* entry = GetEntry();
    picture.fill(entry ? entry->color : QColor(Qt::white));
    colorLabel->setPixmap(picture);
}

void KTColorSwatchChip::UpdateName()
{
    const ColorSwatchEntry* entry = GetEntry();
    const QString name = entry ? entry->name : QString();
    nameLabel->setText(name);
    if (kind == CustomChip)
        nameEditor->setText(name);
}

void KTColorSwatchChip::mousePressEvent(QMouseEvent* event)
{
    ColorSwatchEntry* entry = GetEntry();
    KT_ASSERT(entry != nullptr);
    if (!entry || !owner)
        return;
    owner->DeselectAllColors();
    entry->mark = true;
    if (kind == CustomChip && owner->customPalette)
        owner->customPalette->RestyleChip(index);
    else if (kind == LibraryChip && owner->swatchLibrary)
        if (KTColorSwatchPalette* palette = owner->swatchLibrary->GetCurrentPalette())
            palette->RestyleChip(index);
    owner->SetCurrentColor(entry->color, entry->name);
    pressed = true;
    pressPosition = event->position().toPoint();
}

void KTColorSwatchChip::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed)
        return;
    if ((pressPosition - event->position().toPoint()).manhattanLength() <= QApplication::startDragDistance())
        return;
    if (!DragDropEnabled)
        return;
    ColorSwatchEntry* entry = GetEntry();
    KT_ASSERT(entry != nullptr);
    if (!entry || !owner)
        return;
    owner->chipDragging = true;
    auto* mime = new QMimeData;
    mime->setColorData(entry->color);
    mime->setText(entry->name);
    QPixmap picture = grab();
    QPainter painter(&picture);
    painter.drawRect(QRect(QPoint(0, 0), colorLabel->size()));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(picture.rect(), QColor(0, 0, 0, 150));
    painter.end();
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    drag->exec(Qt::MoveAction);
}

void KTColorSwatchChip::mouseReleaseEvent(QMouseEvent* event)
{
    pressed = false;
    if (owner)
        owner->chipDragging = false;
    event->accept();
}

void KTColorSwatchChip::dragEnterEvent(QDragEnterEvent* event)
{
    colorLabel->setFixedWidth(int(PaletteZoom() * 22 - 3));
    guideLine->show();
    event->setDropAction(Qt::MoveAction);
    event->acceptProposedAction();
}

void KTColorSwatchChip::dragLeaveEvent(QDragLeaveEvent* event)
{
    colorLabel->setFixedWidth(int(PaletteZoom() * 22));
    guideLine->hide();
    adjustSize();
    event->accept();
}

void KTColorSwatchChip::dropEvent(QDropEvent* event)
{
    if (owner)
        owner->chipDragging = false;
    auto* source = qobject_cast<KTColorSwatchChip*>(event->source());
    if (source && event->proposedAction() == Qt::MoveAction && owner && owner->customPalette) {
        owner->customPalette->MoveOrInsertChip(index, source->index, source->kind);
        event->acceptProposedAction();
    }
    colorLabel->setFixedWidth(int(PaletteZoom() * 22));
    guideLine->hide();
}

bool KTColorSwatchChip::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (kind == LibraryChip) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            pressed = false;
            if (owner)
                owner->chipDragging = false;
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick && name == QLatin1String("colorNameLabel")) {
        nameLabel->hide();
        nameEditor->show();
        nameEditor->setFocus();
        nameEditor->selectAll();
        return true;
    }
    if (name == QLatin1String("colorNameLineEdit")) {
        if (event->type() == QEvent::FocusOut) {
            OnreturnPressed();
            return true;
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            nameEdited = false;
            if (event->type() == QEvent::ShortcutOverride) {
                nameEditor->hide();
                nameEditor->setText(nameLabel->text());
                nameLabel->show();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KTColorSwatchChip::OntextChanged(const QString&)
{
    nameEdited = true;
}

void KTColorSwatchChip::OnreturnPressed()
{
    nameEditor->hide();
    nameLabel->show();
    if (!nameEdited)
        return;
    const QString text = nameEditor->text();
    if (ColorSwatchEntry* entry = GetEntry())
        entry->name = text;
    nameLabel->setText(text);
    setToolTip(text);
    nameEdited = false;
}

} // namespace Tessaly
