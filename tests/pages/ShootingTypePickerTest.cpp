/*
 * Checks the shooting type picker on its own, built straight on the desk without the setup page
 * around it. A stored project supplies the type and the import suggestion; the picker shows both,
 * writes a choice to the desk's unsaved type, and follows changes made to the desk elsewhere.
 * Choices are made by emitting the combo box's activated signal, because moving the index from
 * code does not count as a user's choice.
 */
#include "ImportPageFixture.h"

#include "pages/ShootingTypePicker.h"

#include "shell/LinesLabel.h"
#include <QComboBox>

#include <QLabel>

namespace {

class ShootingTypePickerTest : public ImportPageTest {
protected:
    // Opens a stored unscanned project of this type and suggestion.
    void open(std::optional<ShootingType> type, std::optional<TypeSuggestion> suggestion)
    {
        WeddingJob job = draftOf(sourceFolder(QStringLiteral("shoot"), 1));
        job.shootingType = type;
        job.typeSuggestion = std::move(suggestion);
        store({ job });
        desk().navigate(DeskRoute::projectPage(job.id));
        ASSERT_TRUE(desk().job());
    }
    static QStringList entries(const QComboBox &picker)
    {
        QStringList texts;
        for (int i = 0; i < picker.count(); ++i)
            texts.append(picker.itemText(i));
        return texts;
    }
    // The label is returned even when hidden, so tests can check that it is hidden. Its text is
    // read from the picker under test.
    static const LinesLabel &suggestion(const ShootingTypePicker &picker)
    {
        return *picker.findChild<LinesLabel *>(QStringLiteral("type-suggestion"));
    }
};

// The order matters: tests choose by position, with 0 for wedding, 1 for wedding portrait and 9
// for general. The plant type is absent because it is offered just to projects that already have
// it.
const QStringList available = { QStringLiteral("婚礼跟拍"), QStringLiteral("婚纱照"),
    QStringLiteral("肖像摄影"), QStringLiteral("家庭亲子"), QStringLiteral("儿童摄影"),
    QStringLiteral("活动纪实"), QStringLiteral("电商摄影"), QStringLiteral("打鸟 / 宠物动物"),
    QStringLiteral("风光 / 建筑"), QStringLiteral("通用") };

TEST_F(ShootingTypePickerTest, AChoiceWritesTheUnsavedTypeAlone)
{
    open(ShootingType::landscape,
        TypeSuggestion { ShootingType::landscape, QStringLiteral("文件夹名包含“风光”。") });
    // Copies taken before the choice, so that the later comparisons show the stored job and the
    // rules unchanged.
    const WeddingJob job = *desk().job();
    const Rules rules = desk().rules();
    ShootingTypePicker picker(desk());
    auto *combo = picker.findChild<QComboBox *>();
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("拍摄类型"));
    EXPECT_EQ(entries(*combo), available);
    EXPECT_EQ(combo->currentText(), QStringLiteral("风光 / 建筑"));
    EXPECT_EQ(suggestion(picker).text(), QStringLiteral("导入建议：风光 / 建筑 · 文件夹名包含“风光”。"));
    EXPECT_FALSE(suggestion(picker).isHidden());

    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(desk().selectedType(), ShootingType::weddingPortrait);
    EXPECT_EQ(desk().rules(), rules); // no preset follows the type
    EXPECT_EQ(*desk().job(), job);
    // The suggestion stays the one stored at import.
    EXPECT_EQ(suggestion(picker).text(), QStringLiteral("导入建议：风光 / 建筑 · 文件夹名包含“风光”。"));

    // The type is changed on the desk, not in the picker, and the combo box has to follow.
    desk().setSelectedType(ShootingType::child);
    EXPECT_EQ(combo->currentText(), QStringLiteral("儿童摄影"));
}

TEST_F(ShootingTypePickerTest, AnOlderPlantProjectKeepsItsTypeUntilAnotherIsChosen)
{
    open(ShootingType::plant, TypeSuggestion { ShootingType::plant, QStringLiteral("花草。") });
    ShootingTypePicker picker(desk());
    auto *combo = picker.findChild<QComboBox *>();
    EXPECT_EQ(entries(*combo), available + QStringList { QStringLiteral("旧项目分类") });
    EXPECT_EQ(combo->currentText(), QStringLiteral("旧项目分类"));
    EXPECT_TRUE(suggestion(picker).isHidden()); // a suggestion of a type no longer offered

    // Choosing a current type drops the older entry at once. It stood last, so the other positions
    // do not move.
    combo->setCurrentIndex(9);
    emit combo->activated(9);
    EXPECT_EQ(desk().selectedType(), ShootingType::general);
    EXPECT_EQ(entries(*combo), available);
    EXPECT_EQ(combo->currentText(), QStringLiteral("通用"));
}

TEST_F(ShootingTypePickerTest, WorksWithoutAJobAndWithoutASuggestion)
{
    ShootingTypePicker picker(desk());
    auto *combo = picker.findChild<QComboBox *>();
    EXPECT_EQ(combo->currentText(), QStringLiteral("通用"));
    EXPECT_TRUE(suggestion(picker).isHidden());
    // The index is not moved first: the picker acts on the position the signal carries, and the
    // choice reaches the desk even without a job.
    emit combo->activated(0);
    EXPECT_EQ(desk().selectedType(), ShootingType::wedding);

    // The picker built earlier stays in use, so it must pick up the newly opened job by itself.
    open(std::nullopt, std::nullopt); // no type counts as a wedding
    EXPECT_EQ(combo->currentText(), QStringLiteral("婚礼跟拍"));
    EXPECT_TRUE(suggestion(picker).isHidden());
}

TEST_F(ShootingTypePickerTest, ALongReasonWrapsUnderThePicker)
{
    // 200 wide characters cannot fit in one or two lines of 300 pixels, so the label has to grow
    // past two line heights while its width stays within the picker.
    open(ShootingType::event, TypeSuggestion { ShootingType::event, QString(200, QChar(0x6D3B)) });
    ShootingTypePicker picker(desk());
    picker.setFixedWidth(300);
    picker.show();
    EXPECT_TRUE(suggestion(picker).hasHeightForWidth());
    EXPECT_LE(suggestion(picker).width(), 300);
    EXPECT_GT(suggestion(picker).height(), 2 * suggestion(picker).fontMetrics().height());
}

} // namespace
