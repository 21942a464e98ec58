/*
 * Tests the topic editor in its two modes, which depend on how many photos it is opened for. With
 * one photo the toggles start from its topics and saving replaces those that are themes of the
 * project; with several they start empty and saving adds the chosen ones. The tests record the
 * topics on the desk before the edit and compare them with those after saving or cancelling. The
 * edit held by the view and the grid's marks tell whether the editor has finished.
 */
#include "GalleryFixture.h"

#include "gallery/TagEditor.h"
#include "shell/ActionButton.h"
#include "shell/LinesLabel.h"
#include "shell/MainView.h"
#include "workspace/Desk.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Compares as a set, so the order of the stored tags plays no part. An id without tags gives an
// empty set.
QSet<Topic> topicsOf(Desk &desk, const QString &id)
{
    const QList<Topic> tags = desk.tagsByID.value(id);
    return QSet<Topic>(tags.begin(), tags.end());
}

// Keeps the topics that the project offers as themes, which are the ones the editor has toggles
// for. Subtracting the result from all topics leaves those that saving must not touch.
QSet<Topic> themeTopics(Desk &desk, const QSet<Topic> &topics)
{
    QSet<Topic> themed;
    for (Topic topic : topics)
        if (desk.themes().contains(topic))
            themed.insert(topic);
    return themed;
}

class TagEditorTest : public GalleryTest {
protected:
    // Opens the editor for the photos as the cards and the selection bar do (`MainView::editTags`).
    TagEditor *openEditor(const QSet<QString> &ids)
    {
        view().editTags(ids);
        settle();
        // An editor closed earlier may still be a child of the view, so the visible one is taken.
        // Null means that none opened, and the tests assert on that before going on.
        for (TagEditor *editor : view().findChildren<TagEditor *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
};

} // namespace

// One photo: its topics switched on among the project's themes, three to a row in the themes' order; saving
// makes the chosen topics its theme topics, keeps the others, and clears the grid's marks.
TEST_F(TagEditorTest, OnePhotosTopicsAreEditedAndSavingClearsTheMarks)
{
    // Gives the photo two known topics by hand before the job opens, so the test doesn't rest on
    // what recognition finds.
    openShoot([](WeddingJob &job) {
        job.manualTopics
            = std::map<QString, QList<Topic>> { { Shoot::landscape, { Topic::still, Topic::details } } };
    });
    const QSet<Topic> before = topicsOf(desk(), Shoot::landscape);
    // Both topics must have reached the desk, or the comparisons with this set below would prove
    // little.
    ASSERT_TRUE(before.contains(Topic::still) && before.contains(Topic::details));
    // Two photos are marked but the editor opens for one: the ids passed to it decide what is
    // edited, while saving clears both marks.
    view().setMarked({ Shoot::landscape, Shoot::portrait });

    TagEditor *editor = openEditor({ Shoot::landscape });
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    EXPECT_EQ(editor->width(), TagEditor::sheetWidth);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑照片主题"));
    EXPECT_EQ(editor->tags(), themeTopics(desk(), before));

    const QList<Topic> offered = desk().themes();
    // Six themes fill two rows of three, enough for the positions compared below.
    ASSERT_GE(offered.size(), 6);
    // Maps to the editor's coordinates, so toggles can be compared even if they sit in different
    // parent widgets. It doesn't check for a missing toggle; the loop below does, and therefore
    // runs before the first use.
    const auto at = [&](qsizetype i) { return editor->toggle(offered[i])->mapTo(editor, QPoint(0, 0)); };
    for (qsizetype i = 0; i < offered.size(); ++i) {
        QCheckBox *toggle = editor->toggle(offered[i]);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->text(), rawValue(offered[i]));
        EXPECT_EQ(toggle->isChecked(), before.contains(offered[i])) << toggle->text().toStdString();
    }
    EXPECT_LT(at(0).x(), at(1).x());
    EXPECT_LT(at(1).x(), at(2).x());
    // The fourth toggle wraps: it has the x of the first and a larger y.
    EXPECT_EQ(at(3).x(), at(0).x());
    EXPECT_EQ(at(1).y(), at(0).y());
    EXPECT_GT(at(3).y(), at(0).y());

    // Every topic off still saves for one photo: it would take the photo's theme topics away.
    editor->toggle(Topic::still)->setChecked(false);
    editor->toggle(Topic::details)->setChecked(false);
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    // Clicks on the toggles go through the same path as a user's. "still" stays off, so the theme
    // topics change from still and details to couple and details.
    QTest::mouseClick(editor->toggle(Topic::couple), Qt::LeftButton);
    QTest::mouseClick(editor->toggle(Topic::details), Qt::LeftButton);
    EXPECT_EQ(editor->tags(), (QSet<Topic> { Topic::couple, Topic::details }));

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view().topicEdit());
    const QSet<Topic> after = topicsOf(desk(), Shoot::landscape);
    EXPECT_EQ(themeTopics(desk(), after), (QSet<Topic> { Topic::couple, Topic::details }));
    // Topics that aren't themes of the project can't be seen in the editor, so they must come
    // through the saving unchanged.
    EXPECT_EQ(after - themeTopics(desk(), after), before - themeTopics(desk(), before));
    EXPECT_TRUE(view().marked().isEmpty());
}

// Three photos: nothing switched on, "保存主题" held back until a topic is; saving adds it to each and
// clears the marks. "取消" applies nothing and leaves the marks.
TEST_F(TagEditorTest, SeveralPhotosGetTopicsAddedOnceOneIsChosen)
{
    openShoot();
    const QSet<QString> three { Shoot::landscape, Shoot::portrait, Shoot::square };
    // The photos may start with different topics, so the state before is kept per photo.
    QHash<QString, QSet<Topic>> before;
    for (const QString &id : three)
        before.insert(id, topicsOf(desk(), id));
    view().setMarked(three);

    TagEditor *editor = openEditor(three);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("为 3 张照片添加主题"));
    // The toggles don't show what the photos already have, not even topics they share; they hold
    // what is to be added.
    EXPECT_TRUE(editor->tags().isEmpty());
    for (Topic topic : desk().themes())
        EXPECT_FALSE(editor->toggle(topic)->isChecked()) << rawValue(topic).toStdString();
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // Qt ignores a click on a disabled button, so the editor has to be still open afterwards.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor->isVisible());

    QTest::mouseClick(editor->findChild<ActionButton *>(QStringLiteral("topics-cancel")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view().topicEdit());
    // Cancelling keeps the marks, which lets the user open the editor again for the same photos.
    EXPECT_EQ(view().marked(), three);
    for (const QString &id : three)
        EXPECT_EQ(topicsOf(desk(), id), before.value(id));

    // Fetched anew, because the pointer from before belongs to the editor that was cancelled.
    editor = openEditor(three);
    ASSERT_NE(editor, nullptr);
    // Switched on, off and on again: the save button follows the present choice, not the fact that
    // something was once touched.
    QTest::mouseClick(editor->toggle(Topic::details), Qt::LeftButton);
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    QTest::mouseClick(editor->toggle(Topic::details), Qt::LeftButton);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    QTest::mouseClick(editor->toggle(Topic::details), Qt::LeftButton);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view().topicEdit());
    EXPECT_TRUE(view().marked().isEmpty());
    // The result is a union, so the topics from before stay and a photo that already had the added
    // topic is left with the same set.
    for (const QString &id : three)
        EXPECT_EQ(topicsOf(desk(), id), before.value(id) | QSet<Topic> { Topic::details })
            << id.toStdString();
}
