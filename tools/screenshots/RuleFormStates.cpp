/*
 * Builds states that show a RuleForm alone in a fixed-width column instead of inside the window.
 * formState wraps a name, a scan flag and a callback into a part function, which makes the column
 * on the stage's desk and only then runs the callback, so the form is already there when the desk
 * changes. Four of the states set a type and rules through edit, while the after-scan one stores a
 * finished project and navigates the desk to it.
 */
#include "PageStates.h"

#include "pages/QuantityControls.h"
#include "pages/RuleForm.h"
#include "shell/ActionButton.h"
#include "shell/Colors.h"
#include "workspace/Desk.h"
#include "workspace/RulesPreset.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The setup page's right column: 630 wide, 22 of padding on its panel, which leaves the form 586.
class Column : public QWidget {
public:
    Column(Desk &desk, bool isPostScan)
        : form(new RuleForm(desk, isPostScan, true))
    {
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(22, 22, 22, 22);
        // Adding the form to this widget's layout makes the column its Qt parent, so the form is
        // deleted with the column and the pointer kept here does not own it.
        stack->addWidget(form);
        setFixedWidth(630);
    }

    RuleForm *form;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The canvas colour stays visible in the corners that the rounded panel leaves uncovered.
        painter.fillRect(rect(), Colors::canvas());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::edgeColor(), 1));
        painter.setBrush(Colors::panel());
        // A 1-pixel pen is centred on its path, so insetting by half a pixel keeps the whole line
        // inside the widget: at a width of 630 it runs along 0.5 and 629.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// The editing state of a project of the type, with the type's starting rules changed by `change`.
template <class Change> void edit(ScreenStage &stage, ShootingType type, Change change)
{
    Rules rules = rulesPreset(type);
    change(rules);
    // The rules go in after the type, so the changed preset is the last thing the desk is given.
    stage.desk().setSelectedType(type);
    stage.desk().setRules(rules);
}

// A finished wedding whose scan found group sets, the bride and groom and the tea ceremony, with moment
// and topic minimums set (one for a topic the scan did not find).
WeddingJob scannedWedding(ScreenStage &stage)
{
    const QString folder = stage.sourceFolder(QStringLiteral("林先生与陈小姐婚礼"), 6);
    WeddingJob job = ScreenStage::draftOf(folder);
    job.finished = true;
    job.plan = std::map<QString, Proposal>();
    QList<QString> ids;
    for (int i = 1; i <= 6; ++i) {
        Photo photo;
        // This is the pattern sourceFolder writes with, so each path from IMG_0001.JPG to
        // IMG_0006.JPG names a file in the folder.
        photo.path = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        photo.captured = 700000000.0 + 60 * i;
        job.photos.append(photo);
        ids.append(photo.path);
    }
    job.groups = { PhotoGroup { QUuid::createUuid(), { ids[0], ids[1] } } };
    job.manualTopics = std::map<QString, QList<Topic>> {
        { ids[0], { Topic::bride } },
        { ids[1], { Topic::bride, Topic::groom } },
        { ids[2], { Topic::tea } },
        { ids[3], { Topic::toast } },
    };
    job.rules = rulesPreset(ShootingType::wedding);
    job.rules.quantity = QuantityMode::range;
    job.rules.count = 300;
    job.rules.upper = 360;
    job.rules.momentMinimums
        = std::map<WeddingMoment, int> { { WeddingMoment::tea, 3 }, { WeddingMoment::toast, 2 } };
    job.rules.topicMinimums = std::map<Topic, int> { { Topic::bride, 6 }, { Topic::bird, 1 } };
    return job;
}

ScreenState formState(const char *name, bool isPostScan, std::function<void(ScreenStage &, RuleForm &)> enter)
{
    // The enter member is null because the state supplies a part. The lambda copies the flag and
    // callback, as it runs after this function has returned, and the column it gives back has no
    // parent.
    return { QString::fromUtf8(name), nullptr, [isPostScan, enter](ScreenStage &stage) -> QWidget * {
                auto *column = new Column(stage.desk(), isPostScan);
                enter(stage, *column->form);
                return column;
            } };
}

} // namespace

QList<ScreenState> ruleFormStates()
{
    return {
        formState("rules-wedding-before-scan", false,
            [](ScreenStage &stage, RuleForm &) {
                edit(stage, ShootingType::wedding, [](Rules &rules) {
                    rules.quantity = QuantityMode::target;
                    rules.count = 250;
                });
            }),
        formState("rules-animal", false,
            [](ScreenStage &stage, RuleForm &) {
                edit(stage, ShootingType::animal, [](Rules &rules) { rules.burstLimit = 2; });
            }),
        formState("rules-landscape-loose", false,
            [](ScreenStage &stage, RuleForm &form) {
                edit(stage, ShootingType::landscape, [](Rules &) {});
                // The click goes through the form's own button and acts on the landscape rules
                // just set; edit has to come first, or its setRules would follow the choice.
                form.quantityControls()->presetButton(StrictnessPreset::loose)->click();
            }),
        formState("rules-wedding-after-scan", true,
            [](ScreenStage &stage, RuleForm &) {
                const WeddingJob job = scannedWedding(stage);
                // The project is stored before the desk is sent to it, since the route carries
                // nothing but its id.
                ScreenStage::store({ job });
                stage.desk().navigate(DeskRoute::projectPage(job.id));
            }),
        formState("rules-invalid", false,
            [](ScreenStage &stage, RuleForm &) {
                edit(stage, ShootingType::wedding, [](Rules &rules) {
                    // In a range, count is the lower end, so 300 to 200 runs backwards; the
                    // negative limit adds a second invalid value to the same form.
                    rules.quantity = QuantityMode::range;
                    rules.count = 300;
                    rules.upper = 200;
                    rules.sameAngleLimit = -1;
                });
            }),
    };
}
