#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/ColorAndStyle.h"
#include "Common/FileDialog.h"
#include "Dialog/AvatarPresetLists.h"
#include "Dialog/DialogAvatarEditor.h"
#include "Dialog/DialogAvatarListWidget.h"
#include "Ingredient/Library.h"
#include "Support/MessageSpy.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Tessaly;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

class AvatarEditorTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("AvatarEditor")).clear();
        MainWindowTest::SetUp();
        // Presets resolve inside a folder of the test's own.
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
            .setValue(QStringLiteral("assetFolderPath"), assets.path() + QLatin1Char('/'));
        editor = w()->avatarEditorDialog;
        ASSERT_NE(editor, nullptr);
        editor->loaders.loadAvatarFile = [this](const QString& path) {
            avatarLoads << path;
            return true;
        };
        editor->loaders.loadAccessoryFile = [this](const QString& path, AvatarRoot* root) {
            accessoryLoads << path;
            const QString file = QFileInfo(path).fileName();
            auto* node = new Transformer3D(file.contains(QLatin1String("_L.dae")) ? QStringLiteral("shoes_l")
                                           : file.contains(QLatin1String("_R.dae")) ? QStringLiteral("shoes_r")
                                                                                    : QStringLiteral("KT_Hair"));
            node->accessory = true;
            root->AddChild(node);
        };
        editor->loaders.writeAvatarFile = [this](const QString& path, AvatarRoot* root) {
            written.emplace_back(path, root);
            return true;
        };
    }
    void TearDown() override
    {
        if (manager.avatarNode)
            manager.Reset();
        TheLibrary().currentAvatar = nullptr;
        MainWindowTest::TearDown();
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("AvatarEditor")).clear();
    }
    // Avatars under the manager's node; the last one is the one the editor dresses.
    void MakeAvatars(int count)
    {
        TheLibrary().currentAvatar = &manager;
        manager.avatarNode = new Transformer3D(QStringLiteral("Avatar"));
        for (int i = 0; i < count; ++i) {
            auto* root = new AvatarRoot(QStringLiteral("Avatar %1").arg(i));
            manager.avatarNode->AddChild(root);
            roots.push_back(root);
        }
        manager.editedAvatar = roots.back();
    }
    void Touch(const QString& relative)
    {
        QDir().mkpath(QFileInfo(assets.filePath(relative)).path());
        QFile file(assets.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    static void Press(QListWidget* list, int row)
    {
        list->scrollToItem(list->item(row));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static std::vector<int> Shown(QListWidget* list)
    {
        std::vector<int> rows;
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->isHidden())
                rows.push_back(row);
        return rows;
    }
    int AccessoryCount() const
    {
        std::vector<Transformer3D*> nodes;
        roots.back()->CollectAccessoryNodes(nodes);
        return int(nodes.size());
    }

    QTemporaryDir assets;
    DialogAvatarEditor* editor = nullptr;
    Avatar manager;
    std::vector<AvatarRoot*> roots;
    QStringList avatarLoads;
    QStringList accessoryLoads;
    std::vector<std::pair<QString, AvatarRoot*>> written;
};

TEST_F(AvatarEditorTest, TheMenuEntryShowsOneFramelessEditorAndEscapeHidesIt)
{
    ASSERT_TRUE(w()->action_AvatarStyle->isCheckable());
    w()->action_AvatarStyle->trigger();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Avatar Editor"));
    ASSERT_EQ(editor->avatarEditor->count(), 4);
    const QStringList tabs = { "AVATAR STYLE", "AVATAR SIZE", "ARRANGEMENT", "MEASURE" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(editor->avatarEditor->tabText(i), tabs.at(i));
    EXPECT_EQ(editor->avatarEditor->currentIndex(), 0);
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(w()->findChildren<DialogAvatarEditor*>().size(), 1);

    // Enter neither closes the editor nor presses a button.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(w()->action_AvatarStyle->isChecked());

    // The same command opens it again and, unchecked, closes it.
    w()->action_AvatarStyle->trigger();
    EXPECT_TRUE(editor->isVisible());
    w()->action_AvatarStyle->trigger();
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(AvatarEditorTest, TheAvatarTypeDecidesWhichHairAndShoesAreOffered)
{
    struct Case
    {
        int avatarRow;
        std::vector<int> hair;
        std::vector<int> shoes;
    };
    const Case cases[] = {
        { 0, { 0, 1, 2, 3, 4, 6, 7 }, { 4, 5, 6, 8, 9 } },
        { 1, { 0, 1, 2, 3, 4, 5, 7 }, { 4, 5, 6, 8, 9 } },
        { 2, { 8, 9, 10, 11 }, { 0, 1, 2, 3 } },
        { 3, { 8, 9, 12, 13 }, { 0, 1, 2, 3 } },
        { 4, { 14, 15 }, {} },
        { 5, {}, {} },
    };
    for (const Case& c : cases) {
        editor->ClearAvatarSelection();
        editor->avatarList->item(c.avatarRow)->setSelected(true);
        editor->OnChoiceAvatar(nullptr);
        EXPECT_EQ(Shown(editor->hairList), c.hair) << "avatar row " << c.avatarRow;
        EXPECT_EQ(Shown(editor->shoesList), c.shoes) << "avatar row " << c.avatarRow;
        EXPECT_TRUE(editor->hairList->selectedItems().isEmpty());
    }
}

TEST_F(AvatarEditorTest, PressingAnAvatarIconLoadsItsPresetFromTheAssetFolder)
{
    MessageSpy spy;
    w()->action_AvatarStyle->trigger();
    // Missing file: the user is told and nothing is loaded.
    Press(editor->avatarList, 2);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("File not found."));
    EXPECT_TRUE(avatarLoads.isEmpty());

    Touch(QStringLiteral("Avatar/Body/Male_A_V0_1_8.avt"));
    Press(editor->avatarList, 2);
    ASSERT_EQ(avatarLoads.size(), 1);
    EXPECT_EQ(avatarLoads.first(), assets.filePath(QStringLiteral("Avatar/Body/Male_A_V0_1_8.avt")));
    EXPECT_EQ(TheLibrary().currentFiles[CurrentAvatarFile].path,
              assets.filePath(QStringLiteral("Avatar/Body/Male_A_V0_1_8.avt")));
    // A press between icons does nothing.
    const int before = avatarLoads.size();
    QTest::mousePress(editor->avatarList->viewport(), Qt::LeftButton, {},
                      QPoint(editor->avatarList->viewport()->width() - 2, editor->avatarList->viewport()->height() - 2));
    EXPECT_EQ(avatarLoads.size(), before);
}

TEST_F(AvatarEditorTest, ChoosingShoesDressesBothFeetAndNoneTakesThemOff)
{
    MessageSpy spy;
    MakeAvatars(1);
    w()->action_AvatarStyle->trigger();
    editor->avatarList->item(0)->setSelected(true);
    editor->OnChoiceAvatar(nullptr);

    Press(editor->shoesList, 8);
    ASSERT_EQ(accessoryLoads.size(), 2);
    EXPECT_TRUE(accessoryLoads.at(0).endsWith(QLatin1String("Female_Strapped_Heel/Female_Strapped_Heel_L.dae")));
    EXPECT_TRUE(accessoryLoads.at(1).endsWith(QLatin1String("Female_Strapped_Heel/Female_Strapped_Heel_R.dae")));
    EXPECT_EQ(roots.back()->GetLeftShoePath(), accessoryLoads.at(0));
    EXPECT_EQ(roots.back()->GetRightShoePath(), accessoryLoads.at(1));
    EXPECT_EQ(AccessoryCount(), 2);
    EXPECT_EQ(editor->shoeRow, 8);
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("AvatarEditor"));
    EXPECT_EQ(settings.value(QStringLiteral("AvatarStyle/KT_Shoes_Index")).toInt(), 8);

    Press(editor->shoesList, 4);
    EXPECT_EQ(AccessoryCount(), 0);
    EXPECT_EQ(roots.back()->GetLeftShoePath(), QStringLiteral("NULL"));
    EXPECT_EQ(roots.back()->GetRightShoePath(), QStringLiteral("NULL"));
    EXPECT_EQ(editor->shoeRow, 99);
    EXPECT_TRUE(spy.messages().isEmpty());

    // The preset that holds only a place is refused with the preset message.
    editor->OnSelectShoes(editor->shoesList->item(7));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().first().type, 2);
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("Failed to load the DAE file. Please reexamine the DAE file."));
}

TEST_F(AvatarEditorTest, HairNeedsOneAvatarAndAnExistingFile)
{
    MessageSpy spy;
    // No avatar: nothing happens at all.
    editor->OnSelectHair(editor->hairList->item(1));
    EXPECT_TRUE(spy.messages().isEmpty());
    MakeAvatars(1);
    editor->OnSelectHair(editor->hairList->item(1));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("File not found."));
    Touch(QStringLiteral("Avatar/Hair/Female_Hair/Female_Ponytail/Female_Ponytail.dae"));
    editor->OnSelectHair(editor->hairList->item(1));
    EXPECT_EQ(AccessoryCount(), 1);
    EXPECT_EQ(editor->hairRow, 1);
    editor->OnSelectHair(editor->hairList->item(0));
    EXPECT_EQ(AccessoryCount(), 0);
    EXPECT_EQ(roots.back()->GetHairPath(), QStringLiteral("NULL"));
}

TEST_F(AvatarEditorTest, SavingOneOfTwoAvatarsAsksWhichAndCancelWritesNothing)
{
    MakeAvatars(2);
    const QString target = assets.filePath(QStringLiteral("saved.avt"));
    const FileDialogSink previous = GetFileDialogSink();
    SetFileDialogSink([target](const FileDialogRequest&) {
        FileDialogAnswer answer;
        answer.paths << target;
        return answer;
    });
    QString title;
    QString subTitle;
    int checkedRow = -1;
    auto answer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<DialogAvatarListWidget*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            subTitle = dialog->label->text();
            checkedRow = dialog->currentIndex;
            if (accept) {
                auto* first = dialog->listWidget->findChild<QRadioButton*>(QStringLiteral("0"));
                first->setChecked(true);
                dialog->okButton->click();
            } else {
                dialog->cancelButton->click();
            }
        });
    };
    answer(false);
    editor->OnSaveAVT();
    EXPECT_EQ(title, QStringLiteral("Save Avatar"));
    EXPECT_EQ(subTitle, QStringLiteral("Select Avatar"));
    // Nothing selected in the scene: the last avatar is offered first.
    EXPECT_EQ(checkedRow, 1);
    EXPECT_TRUE(written.empty());

    answer(true);
    editor->OnSaveAVT();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().first, target);
    EXPECT_EQ(written.front().second, roots.front());
    SetFileDialogSink(previous);
}

TEST_F(AvatarEditorTest, SectionButtonsFoldTheirListsAndTheEditorStartsBesideTheWindow)
{
    const bool shown = editor->hairList->isHidden();
    editor->hairListButton->click();
    EXPECT_EQ(editor->hairList->isHidden(), !shown);
    EXPECT_TRUE(editor->hairCollapsed);
    editor->hairListButton->click();
    EXPECT_EQ(editor->hairList->isHidden(), shown);
    EXPECT_FALSE(editor->hairCollapsed);

    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("AvatarEditor"));
    EXPECT_TRUE(settings.value(QStringLiteral("LastAVTFilePath")).toString().endsWith(QLatin1String("Avatar/Body/")));
    EXPECT_EQ(settings.value(QStringLiteral("AvatarStyle/KT_Hair_Index")).toInt(), -1);
}

TEST_F(AvatarEditorTest, AFileOfAKnownBodySelectsItsPresets)
{
    editor->SelectPresetsForFiles(QStringLiteral("/x/man_west_body_V0_001.avt"),
                                  QStringLiteral("/y/Male_Slicked_B.dae"), QStringLiteral("/z/Male_Derby_L.dae"));
    EXPECT_TRUE(editor->avatarList->item(3)->isSelected());
    EXPECT_TRUE(editor->hairList->item(12)->isSelected());
    EXPECT_TRUE(editor->shoesList->item(1)->isSelected());
    editor->SelectPresetsForFiles(QStringLiteral("/x/custom.avt"), QString(), QString());
    EXPECT_TRUE(editor->avatarList->selectedItems().isEmpty());
    EXPECT_TRUE(editor->hairList->selectedItems().isEmpty());
}

} // namespace

namespace {

// "Refresh Textures" rereads the appearance file of the asset folder; the next repaint uses it.
TEST_F(MainWindowTest, RefreshTexturesRereadsTheAppearanceFile)
{
    QTemporaryDir assets;
    QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
        .setValue(QStringLiteral("assetFolderPath"), assets.path() + QLatin1Char('/'));
    QDir().mkpath(assets.filePath(QStringLiteral("Preferences")));
    QFile file(assets.filePath(QStringLiteral("Preferences/style.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Style><SelectingColor R=\"10\" G=\"20\" B=\"30\" A=\"255\"/></Style>");
    file.close();
    w()->actionRefresh_Textures->trigger();
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[0], 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[2], 30.0f / 255.0f);
    // A damaged file leaves the values read before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Style><SelectingColor R=\"99\"");
    file.close();
    w()->actionRefresh_Textures->trigger();
    EXPECT_FLOAT_EQ(ColorAndStyle::SelectingColor[0], 10.0f / 255.0f);
    ColorAndStyle::SetDefaultStyle();
}

} // namespace
