/*
 * Builds the dialog that lists the keyboard shortcuts. The text comes from the static table in
 * sections(), which binds no keys itself, so a shortcut changed elsewhere has to be changed there
 * too. sheet() turns each section into a card, stacks the cards in a scroll area between a header
 * and a footer, and connects the two buttons to the dialog and the view.
 */
#include "shell/ShortcutList.h"

#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/KeyCaps.h"
#include "shell/MainView.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Scrolling.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ShortcutList {

const QList<Section> &sections()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Sections and rows appear on screen in the order written here.
    static const QList<Section> all = {
        { QStringLiteral("多选、全选与批量打星 / 色标"),
            {
                { QStringLiteral("Ctrl+A"), QStringLiteral("全选当前列表") },
                { QStringLiteral("Ctrl+D / Esc"), QStringLiteral("取消全选") },
                { QStringLiteral("Shift + 点击 / Shift + ← →"),
                    QStringLiteral("连续多选（整张卡片任意处可点）") },
                { QStringLiteral("Ctrl + 点击 / 空白处拖动"), QStringLiteral("逐张增减多选 / 鼠标框选") },
                { QStringLiteral("1–5 / 0（或直接点 ★）"), QStringLiteral("单张或批量打星 / 清除星级") },
                { QStringLiteral("Alt+1–7 / Alt+0"), QStringLiteral("单张或批量颜色标记 / 清除颜色") },
            } },
        { QStringLiteral("选片去留与导航"),
            {
                { QStringLiteral("P / X / U"), QStringLiteral("保留 / 排除 / 待复核（支持批量）") },
                { QStringLiteral("← →"), QStringLiteral("网格内上一张 / 下一张") },
                { QStringLiteral("Ctrl+1–6"),
                    QStringLiteral("切换已保留、已排除、待复核、全部、连拍、相似画面") },
                { QStringLiteral("Ctrl+Z"), QStringLiteral("撤销上一次操作") },
            } },
        { QStringLiteral("大图预览、对比与输出"),
            {
                { QStringLiteral("空格 / 回车"), QStringLiteral("打开或关闭大图预览") },
                { QStringLiteral("Y / Shift+↩"), QStringLiteral("双图锁定对比 / 用候选替换主选") },
                { QStringLiteral("Z / H / L / + − / F"),
                    QStringLiteral("放大 / 抓手 / 放大镜 / 逐级缩放 / 全屏") },
                { QStringLiteral("Ctrl+F / Ctrl+Shift+R / Ctrl+Shift+E"),
                    QStringLiteral("搜索文件名 / 重命名 / 导出照片") },
                { QStringLiteral("Ctrl+N / Ctrl+/"), QStringLiteral("导入新文件夹 / 打开本快捷键表") },
            } },
    };
    return all;
}

namespace {

// The panel starts without a parent and gets one when the caller adds it to a layout. In each row
// the stretch takes the spare width, which keeps descriptions at the left and keys at the right.
QWidget *card(const Section &section)
{
    auto *card = new RoundedPanel(10, Colors::canvas());
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(7);
    QFont title = textFont(TextStyle::subheadline);
    title.setWeight(QFont::DemiBold);
    rows->addWidget(plainLabel(section.title, title, Colors::gold()));
    for (const Row &row : section.rows) {
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(row.description, textFont(TextStyle::callout), Colors::ink()));
        line->addStretch(1);
        line->addWidget(new KeyLabel(row.keys, KeyLook::listed), 0, Qt::AlignVCenter);
        rows->addLayout(line);
    }
    return card;
}

} // namespace

QDialog *sheet(MainView &view)
{
    // Created without a parent, so the caller takes it over and must parent or delete it.
    auto *sheet = new QDialog;
    sheet->setObjectName(QStringLiteral("shortcut-list"));
    sheet->setWindowTitle(QStringLiteral("快捷键速查"));
    sheet->setFixedWidth(560);
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, Colors::panel());
    sheet->setPalette(palette);

    auto *stack = new QVBoxLayout(sheet);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);

    auto *header = new QHBoxLayout;
    QFont title = textFont(TextStyle::title2);
    title.setWeight(QFont::DemiBold);
    header->addWidget(plainLabel(QStringLiteral("快捷键速查"), title, Colors::ink()));
    header->addStretch(1);
    auto *guide = new ActionButton(QStringLiteral("查看操作引导"));
    guide->setObjectName(QStringLiteral("open-guide"));
    header->addWidget(guide);
    stack->addLayout(header);

    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The cards go in before the scroll area is sized, because the size hint read below is
    // computed from them.
    for (const Section &section : sections())
        column->addWidget(card(section));
    QScrollArea *scroll = verticalScroller(cards);
    scroll->setObjectName(QStringLiteral("shortcut-sections"));
    scroll->setMaximumHeight(460);
    // The least height follows the cards up to the same 460 limit. Cards 300 tall allow 300 to
    // 460; cards 700 tall fix the area at 460 and the rest is scrolled.
    scroll->setMinimumHeight(qMin(460, cards->sizeHint().height()));
    stack->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    auto *close = new ActionButton(QStringLiteral("关闭"), true);
    close->setObjectName(QStringLiteral("close"));
    footer->addWidget(close);
    stack->addLayout(footer);

    // Closing, by the button or Escape, is the dialog's reject; its binding clears the flag.
    QObject::connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    // The dialog is the connection's context, so the lambda goes with it; the view, held by
    // reference, must live as long as the dialog.
    QObject::connect(guide, &QAbstractButton::clicked, sheet, [&view] {
        // The list's flag is cleared before the guide page is set, so the list has been told to
        // close by the time the guide is asked for. The page depends on where the desk is: the
        // home route gets the home page, every other route the project page.
        view.setShowShortcutList(false);
        view.setGuidePage(view.desk().route().kind == DeskRoute::Kind::home ? FirstGuidePage::home
                                                                            : FirstGuidePage::project);
    });
    return sheet;
}

} // namespace ShortcutList
