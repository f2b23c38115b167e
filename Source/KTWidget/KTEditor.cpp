#include "KTWidget/KTEditor.h"

#include "Common/ColorAndStyleSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

using Tessaly::g_colorAndStyleSheet;

KTEditor::KTEditor(QString title, QWidget* parent)
    : QWidget(parent)
{
    SetupUi();
    labelNone->show();
    labelEdit->hide();
    lineEdit->installEventFilter(this);
    labelNone->installEventFilter(this);
    lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    connect(lineEdit, &QLineEdit::editingFinished, this, &KTEditor::OnEditingFinished);
    label->setText(title);
}

KTEditor::~KTEditor()
{
    // Closing the window takes the focus from the line edit, whose editingFinished must not reach
    // a field that is half gone.
    lineEdit->disconnect(this);
    lineEdit->removeEventFilter(this);
    labelNone->removeEventFilter(this);
}

void KTEditor::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("KTEditor"));
    resize(128, 47);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAutoFillBackground(true);
    setWindowTitle(tr("KTEditor"));
    baseLayout = new QVBoxLayout(this);
    baseLayout->setObjectName(QStringLiteral("baseLayout"));
    baseLayout->setSpacing(0);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, -1, 0, -1);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setMinimumSize(15, 25);
    label->setMaximumSize(16777215, 25);
    horizontalLayout->addWidget(label);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFixedSize(83, 22);
    lineEdit->setFocusPolicy(Qt::StrongFocus);
    lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit->setFrame(true);
    lineEdit->setAutoFillBackground(false);
    horizontalLayout->addWidget(lineEdit);
    VerticalNotifier = new QVBoxLayout();
    VerticalNotifier->setObjectName(QStringLiteral("VerticalNotifier"));
    VerticalNotifier->setSpacing(0);
    VerticalNotifier->setContentsMargins(-1, -1, 4, -1);
    labelNone = new QLabel(this);
    labelNone->setObjectName(QStringLiteral("labelNone"));
    labelNone->setFixedSize(19, 19);
    labelNone->setAutoFillBackground(true);
    labelNone->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Property/property_icon_rename_none.png")));
    labelNone->setScaledContents(true);
    labelEdit = new QLabel(this);
    labelEdit->setObjectName(QStringLiteral("labelEdit"));
    labelEdit->setFixedSize(19, 19);
    labelEdit->setAutoFillBackground(true);
    labelEdit->setPixmap(QPixmap(QStringLiteral(":/Tessalyne/Resources/Property/property_icon_rename_on.png")));
    labelEdit->setScaledContents(true);
    VerticalNotifier->addWidget(labelNone);
    VerticalNotifier->addWidget(labelEdit);
    horizontalLayout->addLayout(VerticalNotifier);
    baseLayout->addLayout(horizontalLayout);
}

void KTEditor::OnEditingFinished()
{
    // A focus change while receivers handle the signal (a message box) must not send it twice.
    disconnect(lineEdit, &QLineEdit::editingFinished, this, &KTEditor::OnEditingFinished);
    emit editingFinished();
    connect(lineEdit, &QLineEdit::editingFinished, this, &KTEditor::OnEditingFinished);
}

void KTEditor::SetText(QString text)
{
    disconnect(lineEdit, &QLineEdit::editingFinished, this, &KTEditor::OnEditingFinished);
    lineEdit->setText(text);
    connect(lineEdit, &QLineEdit::editingFinished, this, &KTEditor::OnEditingFinished);
    lineEdit->setCursorPosition(0);
}

void KTEditor::SetReadOnly()
{
    const QString color = g_colorAndStyleSheet.KT_FONT_LIST_NORMAL_COLOR;
    lineEdit->setReadOnly(true);
    lineEdit->setStyleSheet(
        QStringLiteral("QLineEdit {background-color : transparent; border-color: transparent; color: %1;}").arg(color));
    labelNone->show();
    labelNone->setPixmap(QPixmap());
    labelEdit->hide();
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
}

bool KTEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (lineEdit->isReadOnly())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == lineEdit) {
            labelNone->hide();
            labelEdit->show();
            savedText = lineEdit->text();
            lineEdit->setStyleSheet(QStringLiteral("QLineEdit{ background: %1;border-left-color: %2; "
                                                   "border-top-color: %2; border-right-color: %3; "
                                                   "border-bottom-color: %3;}")
                                        .arg(g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR,
                                             g_colorAndStyleSheet.KT_BORDER_TOP_1DEPTH_COLOR,
                                             g_colorAndStyleSheet.KT_BORDER_BOTTOM_1DEPTH_COLOR));
        }
        break;
    case QEvent::FocusOut:
        if (watched == lineEdit) {
            labelNone->show();
            labelEdit->hide();
            lineEdit->setStyleSheet(QStringLiteral("QLineEdit{background-color: transparent; border-color: transparent;}"));
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            lineEdit->setText(savedText);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched->objectName() == QLatin1String("lineEdit")) {
            if (!lineEdit->hasSelectedText()) {
                lineEdit->setFocus();
                lineEdit->selectAll();
                return true;
            }
        } else if (watched->objectName() == QLatin1String("labelNone")) {
            lineEdit->setFocus();
            lineEdit->selectAll();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
