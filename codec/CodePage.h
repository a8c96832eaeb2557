#pragma once
// The code page of stored texts: documents and pages are packed as code page 936 (GBK) bytes.

#include <QByteArray>
#include <QString>

// Text to code page 936 bytes. A character the code page cannot hold is written as an XML
// numeric character reference ("&#128512;"), so XML text and attribute values lose nothing.
QByteArray ToCodePage936(const QString& text);
// Code page 936 bytes to text; bytes that are no valid character become U+FFFD.
QString FromCodePage936(const QByteArray& bytes);
// The same conversions from and to UTF-8 bytes, without a detour through QString.
QByteArray Utf8ToCodePage936(const QByteArray& utf8);
QByteArray CodePage936ToUtf8(const QByteArray& bytes);
