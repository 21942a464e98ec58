/*
 * Reads a program's words from left to right into flags, options with values and positional
 * arguments, then checks the number of positional ones. Failure is an empty result, which leaves
 * printing the usage to the caller.
 */
#include "CommandLine.h"

#include <cstdio>

namespace CommandLine {

std::optional<Arguments> parse(const QStringList &arguments, const Grammar &grammar)
{
    Arguments read;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments[i];
        if (grammar.flags.contains(word)) {
            read.flags.insert(word);
        } else if (grammar.options.contains(word)) {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            // Takes the next word as the value even if it starts with "-"; a repeated option keeps
            // its last value.
            read.options.insert(word, arguments[++i]);
        } else if (word.startsWith(QLatin1Char('-')) && word != QLatin1String("-")) {
            return std::nullopt; // --help, -h and every option the program does not know
        } else {
            read.positional.append(word);
        }
    }
    const qsizetype count = read.positional.size();
    if (count < grammar.minimum || (grammar.maximum >= 0 && count > grammar.maximum))
        return std::nullopt;
    return read;
}

int usageError(const Grammar &grammar)
{
    std::fprintf(stderr, "usage: %s\n", qUtf8Printable(grammar.usage));
    return usageStatus;
}

std::optional<int> number(const QString &text, int minimum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // A failed conversion, overflow included, gives 0, which could pass the minimum, so `ok` is
    // needed too.
    if (!ok || value < minimum)
        return std::nullopt;
    return value;
}

} // namespace CommandLine
