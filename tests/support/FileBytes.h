#pragma once
// The bytes of a file as the tests compare them.

#include <QByteArray>
#include <QFile>
#include <QString>

// What the file holds; empty when it cannot be read.
inline QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
