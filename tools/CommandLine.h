#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The command lines of the benchmark and developer programs, read one way: options are the words the
// program names (a flag, or an option followed by its value), anything else not starting with "-" is a
// positional argument. "--help", "-h", an unknown option, an option without its value or a count of
// positional arguments out of range is a usage error: the program prints its usage on standard error
// and exits with status 2, having written nothing.
namespace CommandLine {

struct Grammar {
    QString usage; // after "usage: ", e.g. "deliver SOURCE DEST [--fast]"
    QStringList flags; // options without a value ("--fast")
    QStringList options; // options followed by one value ("--workers")
    int minimum = 0; // positional arguments
    int maximum = -1; // -1: no limit
};

struct Arguments {
    QStringList positional;
    QSet<QString> flags;
    QHash<QString, QString> options;

    bool has(const QString &flag) const { return flags.contains(flag); }
    bool given(const QString &option) const { return options.contains(option); }
    QString value(const QString &option, const QString &otherwise = {}) const
    {
        return options.value(option, otherwise);
    }
};

// The arguments after the program's name, read by the grammar; none on a usage error.
std::optional<Arguments> parse(const QStringList &arguments, const Grammar &grammar);

// The exit status of a usage error.
constexpr int usageStatus = 2;

// Prints "usage: " and the grammar's usage on standard error; returns `usageStatus`.
int usageError(const Grammar &grammar);

// A whole decimal number of at least `minimum`, or none.
std::optional<int> number(const QString &text, int minimum);

} // namespace CommandLine
