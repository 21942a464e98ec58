#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// One presentation of the window: a value (an optional request, or a flag) bound to a window-modal dialog
// over the host's window. The dialog is open exactly while the value is set. A value with another identity
// replaces the dialog by one built anew; every way out of the dialog (a button, Escape, the window's
// close) clears the value, and clearing the value from elsewhere closes the dialog. The dialog stands
// centred over the window (`SheetPlacement`) and keeps the keyboard while it is open (`SheetKeyboard`).
//
// `identity` names the value's presentation (a request's id; a fixed text for a flag), none when the
// value is unset. `build` makes the dialog's content each time it opens; `clear` sets the value back to
// none or false. The binding acts on `refresh`, which its owner calls on every change of the value.
//
// Thread contract: main thread.
class SheetBinding : public QObject {
    Q_OBJECT

public:
    using Identity = std::function<std::optional<QString>()>;
    using Build = std::function<QDialog *()>;
    using Clear = std::function<void()>;

    SheetBinding(QWidget &host, Identity identity, Build build, Clear clear);
    ~SheetBinding() override;

    // Calls `refresh` on every `changed` of `source`.
    template <class Source> void follow(const Source *source, void (Source::*changed)())
    {
        connect(source, changed, this, &SheetBinding::refresh);
    }

    // Opens, replaces or closes the dialog to match the value now.
    void refresh();

    // The dialog open now, or null.
    QDialog *dialog() const { return m_dialog; }

private:
    void drop();

    QWidget &m_host;
    Identity m_identity;
    Build m_build;
    Clear m_clear;
    std::optional<QString> m_shown;
    QPointer<QDialog> m_dialog;
};
