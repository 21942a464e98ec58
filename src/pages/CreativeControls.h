#pragma once

#include <QWidget>

class Desk;
class RulePicker;
class RuleToggle;

// Card ② of the rules form: how creative frames are treated (blur, black and white, high key, both
// versions, still lifes, empty scenes). Which pickers show, and their titles, follow the type being
// edited; a hidden picker keeps its stored value. Each choice writes its one field of `Desk.rules`.
//
// Thread contract: main thread.
class CreativeControls : public QWidget {
    Q_OBJECT

public:
    explicit CreativeControls(Desk &desk, QWidget *parent = nullptr);

    void refresh();

private:
    Desk &m_desk;
    RulePicker *m_blur;
    RulePicker *m_bw;
    RulePicker *m_highKey;
    RuleToggle *m_bothVersions;
    RulePicker *m_details;
    RulePicker *m_emptyScenes;
};
