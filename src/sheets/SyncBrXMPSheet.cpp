/*
 * Counts the photos an XMP sync can reach and builds the dialog that starts it. The constructor
 * reads the preferred label preset, builds the sections from top to bottom and fills in the live
 * parts through refresh(). Later changes of the workspace or of a switch only request m_update,
 * whose callback runs refresh() again. The switches write straight into the bool fields, and
 * start() hands those fields and the preset to the workspace once the dialog is accepted.
 */
#include "sheets/SyncBrXMPSheet.h"

#include "imaging/RawPhotos.h"
#include "model/PhotoOriginals.h"
#include "pages/RuleParts.h"
#include "pages/RulePicker.h"
#include "pages/RuleToggle.h"
#include "sheets/LabelPresetSetting.h"
#include "shell/SheetHeight.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "shell/LinesLabel.h"
#include "shell/PlainLabel.h"
#include "shell/RoundedCard.h"
#include "shell/Sheet.h"
#include "shell/SheetLook.h"
#include "shell/Symbols.h"
#include "shell/TextStyle.h"
#include "workspace/Desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

SyncCounts syncCounts(const QHash<QString, Photo> &photos)
{
    SyncCounts counts;
    for (const Photo &photo : photos) {
        // A photo with an error counts in neither number, whatever its originals are.
        if (photo.error)
            continue;
        const QList<OriginalFile> files = originals(photo);
        const auto any = [&files](bool (*test)(const QString &)) {
            return std::any_of(
                files.cbegin(), files.cend(), [test](const OriginalFile &file) { return test(file.path); });
        };
        // Each test adds at most one per photo: a photo with two RAW files and one JPEG gives raw
        // 1 and jpg 1. The two numbers therefore count photos, not files, and their sum can exceed
        // the number of photos.
        counts.raw += any(RawPhotos::isRaw) ? 1 : 0;
        counts.jpg += any(RawPhotos::isJPEG) ? 1 : 0;
    }
    return counts;
}

QString syncCountLine(const SyncCounts &counts)
{
    return QStringLiteral("当前项目可同步：RAW %1 张 · JPG %2 张").arg(counts.raw).arg(counts.jpg);
}

bool syncCanStart(const SyncCounts &counts, bool includeJPG)
{
    // With raw 0 and jpg 5 the answer is the switch's own value; with raw 1 the switch does not
    // matter.
    return counts.raw > 0 || (includeJPG && counts.jpg > 0);
}

namespace {

constexpr int padding = 24;
constexpr int spacing = 16;
constexpr int symbolSide = 20;

} // namespace

SyncBrXMPSheet::SyncBrXMPSheet(Desk &desk, QWidget *parent)
    : QDialog(parent)
    , m_desk(desk)
    , m_update(this, [this] { refresh(); })
    , m_cancel(new ActionButton(QStringLiteral("取消")))
    , m_start(new ActionButton(QStringLiteral("立即 1 秒同步 XMP"), true))
{
    // Read before the sections are built: buildDetection() shows the summary and buildSettings()
    // opens the picker on the preset.
    const XMPLabelPresets::AdobeDetection preferred = preferredLabelPreset();
    m_labelPreset = preferred.preset;
    m_detectionSummary = preferred.summary;

    setObjectName(sheetName(Sheet::syncXMP));
    setWindowTitle(sheetTitle(Sheet::syncXMP));
    paintAsSheet(*this);
    m_cancel->setObjectName(QStringLiteral("sync-cancel"));
    m_start->setObjectName(QStringLiteral("sync-start"));

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(spacing);
    stack->addWidget(buildHeader());
    stack->addWidget(buildDetection());
    stack->addWidget(buildSettings());
    stack->addWidget(buildSafety());
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_start);
    stack->addLayout(buttons);
    new SheetHeight(*this, sheetWidth);

    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_start, &QAbstractButton::clicked, this, &SyncBrXMPSheet::start);
    // Both signals go through m_update instead of calling refresh() directly, because a refresh
    // walks all photos and a burst of signals should cost one walk. The list also needs both
    // signals to have the same signature.
    for (auto changed : { &Desk::jobChanged, &Desk::photosChanged })
        connect(&desk, changed, this, [this] { m_update.request(); });
    // Must stay after the build calls: refresh() uses m_countLine and the four switches, which are
    // null until buildSettings() and buildSafety() have run.
    refresh();
}

// Like the other build methods, returns a widget without a parent; adding it to the constructor's
// layout gives it to the sheet.
QWidget *SyncBrXMPSheet::buildHeader()
{
    auto *header = new QWidget;
    QHBoxLayout *row = ruleRow(10, header);
    auto *symbol = new QLabel;
    symbol->setPixmap(Symbols::icon(QStringLiteral("bolt.fill"), Colors::gold(), symbolSide)
                          .pixmap(symbolSide, symbolSide));
    row->addWidget(symbol, 0, Qt::AlignTop);
    QVBoxLayout *texts = ruleStack(3);
    auto *title
        = new LinesLabel(textFont(TextStyle::title2, QFont::DemiBold), Colors::ink(), LinesLabel::allLines);
    title->setText(sheetTitle(Sheet::syncXMP));
    texts->addWidget(title);
    texts->addWidget(
        ruleText(QStringLiteral("RAW 写同名 .xmp，JPG 无损写头部 XMP（不重编码图像），Br/LR 统一识别"),
            TextStyle::callout, Colors::muted()));
    row->addLayout(texts, 1);
    return header;
}

QWidget *SyncBrXMPSheet::buildDetection()
{
    auto *box = new RoundedPanel(8, withAlpha(Colors::gold(), 0.1), QPen(withAlpha(Colors::gold(), 0.3), 1));
    box->setObjectName(QStringLiteral("sync-detection"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    auto *summary
        = new LinesLabel(textFont(TextStyle::callout, QFont::Medium), Colors::gold(), LinesLabel::allLines);
    summary->setObjectName(QStringLiteral("sync-detection-summary"));
    // Set once. Choosing another preset in the picker leaves this text as it was when the sheet
    // opened.
    summary->setText(m_detectionSummary);
    row->addWidget(withSymbol(QStringLiteral("sparkles"), Colors::gold(), summary, 8));
    return box;
}

// Binds a switch to one bool field through a member pointer, so the field is the only place the
// value is kept and its initial value in the class decides how the switch opens. Both callbacks
// capture the sheet, so the switch must not outlive it. A change requests an update because the
// start button can depend on it.
RuleToggle *SyncBrXMPSheet::toggle(const QString &text, bool SyncBrXMPSheet::*field)
{
    return new RuleToggle(
        text, [this, field] { return this->*field; },
        [this, field](bool on) {
            this->*field = on;
            m_update.request();
        });
}

QWidget *SyncBrXMPSheet::buildSettings()
{
    auto *card = new RoundedPanel(9, Colors::canvas());
    card->setObjectName(QStringLiteral("sync-settings"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(11);

    m_preset = new RulePicker(QStringLiteral("颜色标签兼容格式"));
    m_preset->setObjectName(QStringLiteral("sync-preset"));
    m_preset->showOptions(labelPresetOptions(), int(m_labelPreset));
    // Connected after the options are shown, so nothing the picker emits while it is being filled
    // is taken for a choice. The preset travels as an int and is cast back here. No update is
    // requested, since neither the counts nor the start button depend on the preset.
    connect(m_preset, &RulePicker::chosen, this, [this](const QVariant &value) {
        m_labelPreset = XMPLabelPreset(value.toInt());
        rememberLabelPreset(m_labelPreset);
    });
    rows->addWidget(m_preset);
    rows->addWidget(ruleText(
        QStringLiteral(
            "星级（1~5 星）在所有 Adobe 软件中 100% 通用；色标名称按上方软件自动匹配并记住你的选择。"),
        TextStyle::callout, Colors::muted()));

    m_jpgToggle
        = toggle(QStringLiteral("同时写入 JPG（像素 100% 无损写入头部 XMP，Br 直接显示 JPG 星级与色标）"),
            &SyncBrXMPSheet::m_includeJPG);
    m_jpgToggle->setObjectName(QStringLiteral("sync-jpg"));
    m_oneStarToggle = toggle(QStringLiteral("「已保留」中未手动评星的照片默认写入 1 星（方便 Br 一键筛出）"),
        &SyncBrXMPSheet::m_keepDefaultOneStar);
    m_oneStarToggle->setObjectName(QStringLiteral("sync-one-star"));
    m_reviewToggle
        = toggle(QStringLiteral("「待复核」照片标记为蓝色审阅标签"), &SyncBrXMPSheet::m_includeReview);
    m_reviewToggle->setObjectName(QStringLiteral("sync-review"));
    m_rejectToggle = toggle(QStringLiteral("「已排除」照片写入拒绝标记（XMP Rating = -1）"),
        &SyncBrXMPSheet::m_markExcludedReject);
    m_rejectToggle->setObjectName(QStringLiteral("sync-reject"));
    for (RuleToggle *each : { m_jpgToggle, m_oneStarToggle, m_reviewToggle, m_rejectToggle })
        rows->addWidget(each);
    return card;
}

QWidget *SyncBrXMPSheet::buildSafety()
{
    auto *block = new QWidget;
    QVBoxLayout *rows = ruleStack(6, block);
    rows->addWidget(withSymbol(QStringLiteral("shield.checkered"), Colors::mint(),
        ruleText(
            QStringLiteral(
                "无损安全承诺：RAW 原文件 100% 只读；JPG 仅无损更新头部 APP1 XMP 元数据，不重新压缩画质，"
                "且完整保留已有 Camera Raw / EXIF 参数。"),
            TextStyle::callout, Colors::ink()),
        8));
    // Empty until the constructor's closing refresh() writes the counts.
    m_countLine = ruleLabel(QString(), TextStyle::callout, Colors::muted());
    m_countLine->setObjectName(QStringLiteral("sync-counts"));
    rows->addWidget(m_countLine);
    return block;
}

void SyncBrXMPSheet::refresh()
{
    // Kept in a member because start() decides from the same counts the sheet displays.
    m_counts = syncCounts(m_desk.photos());
    m_countLine->setText(syncCountLine(m_counts));
    // Disabling the switch leaves m_includeJPG as it was, so the choice is still there when JPEG
    // photos appear. Until then a true value cannot enable the start button, as syncCanStart()
    // also wants a JPEG count above zero.
    m_jpgToggle->setEnabled(m_counts.jpg > 0);
    for (RuleToggle *each : { m_jpgToggle, m_oneStarToggle, m_reviewToggle, m_rejectToggle })
        each->refresh();
    m_start->setEnabled(syncCanStart(m_counts, m_includeJPG));
}

void SyncBrXMPSheet::start()
{
    // A change may have been signalled without its refresh having run yet. Catching up here makes
    // the check below use the current photos instead of the counts last shown.
    if (m_update.pending())
        refresh();
    if (!syncCanStart(m_counts, m_includeJPG))
        return;
    // Also stores a preset the user never touched, which the picker's handler would not have done.
    rememberLabelPreset(m_labelPreset);
    // The fields are still read after this call, so a handler of the dialog's closing must not
    // delete the sheet at once; deleteLater() is fine.
    accept();
    // The sheet is gone before the run begins; a workspace without a job or busy elsewhere does nothing.
    m_desk.syncXMPInPlace(
        m_labelPreset, m_keepDefaultOneStar ? 1 : 0, m_markExcludedReject, m_includeReview, m_includeJPG);
}
