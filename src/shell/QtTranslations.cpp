/*
 * Installs two translators, both owned by the application: Qt's catalogue, loaded from disk, and a
 * small built-in table for one context. The catalogue is loaded first, and if that fails neither
 * is installed.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Words Qt 6 draws whose context the catalogue still files under an older name: the kinds of item a file
// chooser lists.
class RenamedQtWords : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No file is loaded into this translator, so the base class would call it empty.
    bool isEmpty() const override { return false; }

    QString translate(
        const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> words = {
            { "Drive", QStringLiteral("驱动器") },
            { "File", QStringLiteral("文件") },
            { "%1 File", QStringLiteral("%1 文件") },
            { "Folder", QStringLiteral("文件夹") },
            { "Shortcut", QStringLiteral("快捷方式") },
            { "Alias", QStringLiteral("替身") },
            { "Unknown", QStringLiteral("未知") },
        };
        // A word not in the table gives a null string, which sends Qt on to the next translator.
        return words.value(QByteArray(sourceText));
    }
};

} // namespace

bool installQtChinese(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(
            QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Qt asks the translator installed last first, so the catalogue goes in second and the table
    // answers only what it lacks.
    QCoreApplication::installTranslator(new RenamedQtWords(&application));
    return QCoreApplication::installTranslator(translator);
}
