#include "Dialog/AvatarPresetLists.h"

#include "Dialog/DialogAvatarEditor.h"

#include <QMouseEvent>

namespace Tessaly {

namespace {

struct Preset
{
    const char* icon;
    const char* tag;
    const char* file;
};

// Rows are stored in the settings and name the avatar types: never reorder them.
const Preset kAvatars[] = {
    { "pop_btn_img_avtstyle_01eWoman_none.png", "woman", "Avatar/Body/Female_A_V0_2_2.avt" },
    { "pop_btn_img_avtstyle_02weWoman_none.png", "woman", "Avatar/Body/Female_B_V0_2_7.avt" },
    { "pop_btn_img_avtstyle_03eMan_none.png", "man", "Avatar/Body/Male_A_V0_1_8.avt" },
    { "pop_btn_img_avtstyle_04wMan_none.png", "man", "Avatar/Body/Male_B_V0_1_6.avt" },
    { "pop_btn_img_avtstyle_05Kids_none.png", "kid", "Avatar/Body/Kid_A_V0_1_3.avt" },
    { ":/AvatarEditor/Avatar/Resources/Avatar_Editor/avatar/table.png", "etc",
      "Model/Avatar/Accessory/Body/Table_and_Box_for_Making_Bag/Table_and_Box_for_Making_Bag.obj" },
};

const Preset kHair[] = {
    { "pop_btn_img_avtstyle_hair_W08_none.png", "woman", "none" },
    { "pop_btn_img_avtstyle_hair_W01_none.png", "woman", "Avatar/Hair/Female_Hair/Female_Ponytail/Female_Ponytail.dae" },
    { "pop_btn_img_avtstyle_hair_W02_none.png", "woman", "Avatar/Hair/Female_Hair/Female_Bun_B/Female_Bun_B.dae" },
    { "pop_btn_img_avtstyle_hair_W03_none.png", "woman", "Avatar/Hair/Female_Hair/Female_Bun_A/Female_Bun_A.dae" },
    { "pop_btn_img_avtstyle_hair_W04_none.png", "woman", "Avatar/Hair/Female_Hair/Female_Bob/Female_Bob.dae" },
    { "pop_btn_img_avtstyle_hair_W06_none.png", "woman_west",
      "Avatar/Hair/Female_Hair/Female_Pixie_Cut_B/Female_Pixie_Cut_B.dae" },
    { "pop_btn_img_avtstyle_hair_W07_none.png", "woman_east",
      "Avatar/Hair/Female_Hair/Female_Pixie_Cut_A/Female_Pixie_Cut_A.dae" },
    { "pop_btn_img_avtstyle_hair_W05_none.png", "woman", "Avatar/Hair/Female_Hair/Female_Bowl_Cut/Female_Bowl_Cut.dae" },
    { "pop_btn_img_avtstyle_hair_M06_none.png", "man", "none" },
    { "pop_btn_img_avtstyle_hair_M01_none.png", "man", "Avatar/Hair/Male_Hair/Male_Short/Male_Short.dae" },
    { "pop_btn_img_avtstyle_hair_M02_none.png", "man_east", "Avatar/Hair/Male_Hair/Male_Slicked_A/Male_Slicked_A.dae" },
    { "pop_btn_img_avtstyle_hair_M04_none.png", "man_east", "Avatar/Hair/Male_Hair/Male_Bowl_Cut_A/Male_Bowl_Cut_A.dae" },
    { "pop_btn_img_avtstyle_hair_M03_none.png", "man_west", "Avatar/Hair/Male_Hair/Male_Slicked_B/Male_Slicked_B.dae" },
    { "pop_btn_img_avtstyle_hair_M05_none.png", "man_west", "Avatar/Hair/Male_Hair/Male_Bowl_Cut_B/Male_Bowl_Cut_B.dae" },
    { "pop_btn_img_avtstyle_hair_K02_none.png", "kid", "none" },
    { "pop_btn_img_avtstyle_hair_K01_none.png", "kid", "Avatar/Hair/Kid_Hair/Kid_Bob/Kid_Bob.dae" },
};

const Preset kShoes[] = {
    { "pop_btn_img_avtstyle_shoes_M04_none.png", "man", "none" },
    { "pop_btn_img_avtstyle_shoes_M01_none.png", "man", "Avatar/Shoes/Male_Shoes/Male_Derby/Male_Derby_L.dae" },
    { "pop_btn_img_avtstyle_shoes_M03_none.png", "man", "Avatar/Shoes/Male_Shoes/Male_Sneakers/Male_Sneakers_L.dae" },
    { "pop_btn_img_avtstyle_shoes_M02_none.png", "man",
      "Avatar/Shoes/Male_Shoes/Male_Combat_Boots/Male_Combat_Boots_L.dae" },
    { "pop_btn_img_avtstyle_shoes_W06_none.png", "woman", "none" },
    { "pop_btn_img_avtstyle_shoes_W01_none.png", "woman",
      "Avatar/Shoes/Female_Shoes/Female_Open_Toe_Pump/Female_Open_Toe_Pump_L.dae" },
    { "pop_btn_img_avtstyle_shoes_W05_none.png", "woman", "Avatar/Shoes/Female_Shoes/Female_Sports/Female_Sports_L.dae" },
    // Holds its place so that the rows after it keep their stored numbers; no avatar type offers it.
    { "pop_btn_img_avtstyle_shoes_W02_none.png", "", "" },
    { "pop_btn_img_avtstyle_shoes_W03_none.png", "woman",
      "Avatar/Shoes/Female_Shoes/Female_Strapped_Heel/Female_Strapped_Heel_L.dae" },
    { "pop_btn_img_avtstyle_shoes_W04_none.png", "woman",
      "Avatar/Shoes/Female_Shoes/Female_Open_Toe_Heeled_Bootie/Female_Open_Toe_Heeled_Bootie_L.dae" },
};

template <size_t N>
void Fill(QListWidget* list, const Preset (&presets)[N])
{
    for (const Preset& preset : presets) {
        const QString icon = QString::fromLatin1(preset.icon);
        auto* item = new QListWidgetItem(
            QIcon(icon.startsWith(QLatin1Char(':')) ? icon : QStringLiteral(":/Tessalyne/Resources/Popup/") + icon),
            QString(), list);
        item->setData(Qt::StatusTipRole, QString::fromLatin1(preset.tag));
        item->setData(Qt::WhatsThisRole, QString::fromLatin1(preset.file));
    }
}

void SetLook(QListWidget* list, const char* name, int iconHeight, Qt::TextElideMode elide, bool avatarList)
{
    list->setObjectName(QLatin1String(name));
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(list->sizePolicy().hasHeightForWidth());
    list->setSizePolicy(policy);
    list->setMinimumSize(470, 128);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(7);
    list->setFont(font);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSpacing(7);
    list->setBatchSize(100);
    list->setSortingEnabled(false);
    list->setIconSize(QSize(80, iconHeight));
    list->setTextElideMode(elide);
    list->setLineWidth(0);
    if (avatarList) {
        list->setFrameShape(QFrame::StyledPanel);
        list->setFrameShadow(QFrame::Sunken);
        list->setLayoutMode(QListView::SinglePass);
    } else {
        list->setLayoutDirection(Qt::LeftToRight);
        list->setAlternatingRowColors(false);
        list->setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    list->setAutoScrollMargin(16);
    list->setDefaultDropAction(Qt::TargetMoveAction);
    list->setWhatsThis(QString());
}

// Only the item under the press is added to the selection and handed on; the list's own press
// handling (current item, drags, rubber band) never runs.
QListWidgetItem* PressedItem(QListWidget* list, QMouseEvent* event)
{
    QListWidgetItem* item = list->itemAt(event->position().toPoint());
    if (item)
        item->setSelected(true);
    return item;
}

void UpdateCursor(QListWidget* list, QMouseEvent* event, DialogAvatarEditor* editor)
{
    list->setCursor(list->itemAt(event->position().toPoint()) ? editor->handCursor : editor->normalCursor);
}

} // namespace

AvatarListWidget::AvatarListWidget(QWidget* parent, DialogAvatarEditor* owner) : QListWidget(parent), editor(owner)
{
    setMouseTracking(true);
    Fill(this, kAvatars);
    SetLook(this, "avatarListWidget", 81, Qt::ElideRight, true);
}

void AvatarListWidget::mousePressEvent(QMouseEvent* event)
{
    if (QListWidgetItem* item = PressedItem(this, event))
        editor->OnSelectAvatar(item);
}

void AvatarListWidget::mouseDoubleClickEvent(QMouseEvent*) { }

void AvatarListWidget::mouseMoveEvent(QMouseEvent* event) { UpdateCursor(this, event, editor); }

HairListWidget::HairListWidget(QWidget* parent, DialogAvatarEditor* owner) : QListWidget(parent), editor(owner)
{
    setMouseTracking(true);
    Fill(this, kHair);
    SetLook(this, "hairListWidget", 80, Qt::ElideMiddle, false);
}

void HairListWidget::mousePressEvent(QMouseEvent* event)
{
    if (QListWidgetItem* item = PressedItem(this, event))
        editor->OnSelectHair(item);
}

void HairListWidget::mouseDoubleClickEvent(QMouseEvent*) { }

void HairListWidget::mouseMoveEvent(QMouseEvent* event) { UpdateCursor(this, event, editor); }

ShoesListWidget::ShoesListWidget(QWidget* parent, DialogAvatarEditor* owner) : QListWidget(parent), editor(owner)
{
    setMouseTracking(true);
    Fill(this, kShoes);
    SetLook(this, "shoesListWidget", 80, Qt::ElideMiddle, false);
}

void ShoesListWidget::mousePressEvent(QMouseEvent* event)
{
    if (QListWidgetItem* item = PressedItem(this, event))
        editor->OnSelectShoes(item);
}

void ShoesListWidget::mouseDoubleClickEvent(QMouseEvent*) { }

void ShoesListWidget::mouseMoveEvent(QMouseEvent* event) { UpdateCursor(this, event, editor); }

} // namespace Tessaly
