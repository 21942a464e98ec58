#pragma once

#include <QString>
#include <QUuid>

// The text of an id wherever the program writes one, so that they all agree: in the job document and
// the library's catalog, and in the names of a project's folder and job files. Upper-case hexadecimal
// with hyphens and without braces ("0F8E2B1C-3D4A-4B5C-9E6F-A1B2C3D4E5F6"). Pure; any thread.
inline QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
