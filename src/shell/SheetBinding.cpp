#include "shell/SheetBinding.h"

#include "shell/ModalSheet.h"

#include <QDialog>
#include <QWidget>

SheetBinding::SheetBinding(QWidget &host, Identity identity, Build build, Clear clear)
    : QObject(&host)
    , m_host(host)
    , m_identity(std::move(identity))
    , m_build(std::move(build))
    , m_clear(std::move(clear))
{
}

SheetBinding::~SheetBinding()
{
    drop();
}

void SheetBinding::refresh()
{
    std::optional<QString> wanted = m_identity();
    if (wanted == m_shown && (!wanted || m_dialog))
        return;
    drop();
    m_shown = wanted;
    if (!wanted)
        return;

    QDialog *dialog = m_build();
    // A dialog keeps its window flags only when they are given again with the new parent.
    dialog->setParent(m_host.window(), dialog->windowFlags() | Qt::Dialog);
    makeModalSheet(*dialog);
    m_dialog = dialog;
    // However the dialog ends, its value goes; a dialog this binding closed itself is already forgotten.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog != m_dialog)
            return;
        m_dialog = nullptr;
        m_shown.reset();
        dialog->deleteLater();
        m_clear();
    });
    dialog->open();
}

// Closes the open dialog without touching the value: the value has already changed.
void SheetBinding::drop()
{
    QDialog *dialog = m_dialog;
    m_dialog = nullptr;
    if (!dialog)
        return;
    dialog->disconnect(this);
    dialog->hide();
    dialog->deleteLater();
}
