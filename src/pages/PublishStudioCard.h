#pragma once

#include "pages/EntryTile.h"

#include <functional>

class Desk;
class MainView;
class QDialog;

// Makes the publishing studio's sheet for the window, with a model of its own. The program hands it to
// `installPages`; the pages themselves link nothing of the studio.
using PublishStudioFactory = std::function<QDialog *(MainView &view)>;

// The start page's entry to the publishing studio, beside the import tile and shaped like it, in mint.
// A click anywhere on it sets `showing`, which presents the studio over the window, made anew by
// `studio` each time; closing it by any means sets `showing` back. Without a factory nothing opens.
//
// Thread contract: main thread, as every widget.
class PublishStudioCard : public EntryTile {
    Q_OBJECT

public:
    PublishStudioCard(MainView &view, PublishStudioFactory studio, QWidget *parent = nullptr);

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
