/*
 * Escapes text for Qt labels: "A&B" goes in, "A&&B" comes out.
 */
#include "shell/ActionText.h"

QString literalActionText(const QString &text)
{
    QString literal = text;
    literal.replace(QLatin1Char('&'), QStringLiteral("&&"));
    literal.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return literal;
}
