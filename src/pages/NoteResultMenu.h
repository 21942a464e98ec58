#pragma once

#include "shell/MenuButton.h"

class MainView;

// The header's menu "本单补充要求": what became of the open job's rules note (`NoteResultRows`), read
// again each time it opens so that the counts follow every edit. Its rows only tell: they are disabled
// and do nothing. Note lines show as written.
//
// Thread contract: main thread, as every widget.
class NoteResultMenu : public MenuButton {
    Q_OBJECT

public:
    explicit NoteResultMenu(MainView &view, QWidget *parent = nullptr);

private:
    void rows(Menu &menu);

    MainView &m_view;
};
