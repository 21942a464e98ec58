#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ActionButton;
class ColorMenu;
class LinesLabel;
class MainView;
class MenuButton;
class QLabel;
class QLineEdit;
struct GallerySections;

// The gallery pane's top row: the title over the status line, then at the trailing end the file-name
// search (on the workspace's query, its keyboard focus the window's `searchFocused`; it takes the keyboard
// only on a click or when `searchFocused` is set), the colour-label
// filter, the star filter and the select-all button, which selects every readable photo of the gallery
// list or clears the selection.
//
// Thread contract: main thread.
class GalleryHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int searchWidth = 136;

    // `ids` gives the gallery list as it stands when the select-all button is pressed.
    GalleryHeader(MainView &view, std::function<QList<QString>()> ids, QWidget *parent = nullptr);

    // Shows the workspace's filters and `gallery`, what the grid shows now.
    void refresh(const GallerySections &gallery);
    // Shows the window's marks alone: the select-all button, for a list that is empty or not.
    void showMarks(bool listed);

    QLabel *title() const { return m_title; }
    LinesLabel *statusLine() const { return m_status; }
    QLineEdit *search() const { return m_search; }
    ColorMenu *colorMenu() const { return m_color; }
    MenuButton *ratingMenu() const { return m_rating; }
    ActionButton *selectAllButton() const { return m_selectAll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSearchFocus();

    MainView &m_view;
    std::function<QList<QString>()> m_ids;
    QLabel *m_title;
    LinesLabel *m_status;
    QLineEdit *m_search;
    ColorMenu *m_color;
    MenuButton *m_rating;
    ActionButton *m_selectAll;
};
