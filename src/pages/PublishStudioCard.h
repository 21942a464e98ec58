#pragma once

#include "pages/EntryTile.h"

class Desk;

// The start page's entry to the publishing studio, beside the import tile and shaped like it, in mint.
// A click anywhere on it sets `showing`, which presents the studio over the window (until the studio is
// built, its unfinished sheet "发布台"); closing it by any means sets `showing` back.
//
// Thread contract: main thread, as every widget.
class PublishStudioCard : public EntryTile {
    Q_OBJECT

public:
    explicit PublishStudioCard(Desk &desk, QWidget *parent = nullptr);

    // The window's controller, handed on to the studio.
    Desk &desk() const { return m_desk; }

    bool showing() const { return m_showing; }
    void setShowing(bool showing);

signals:
    void showingChanged();

private:
    Desk &m_desk;
    bool m_showing = false;
};
