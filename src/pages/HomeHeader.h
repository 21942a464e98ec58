#pragma once

#include "pages/CastShadow.h"

#include <QWidget>

class ActionButton;
class MainView;

// The start page's top row: the application's icon, name and tagline, then the window's global buttons:
// the update offer (only while a newer version is known), feedback and the project library.
//
// Thread contract: main thread, as every widget.
class HomeHeader : public QWidget {
    Q_OBJECT

public:
    explicit HomeHeader(MainView &view, QWidget *parent = nullptr);

    // The icon casts its shadow on the page behind the header.
    QWidget *icon() const { return m_icon; }
    const CastShadow &iconShadow() const { return m_iconShadow; }

private:
    void showUpdate();

    MainView &m_view;
    QWidget *m_icon;
    CastShadow m_iconShadow;
    ActionButton *m_update;
};
