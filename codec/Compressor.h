#pragma once
// Packed text: the zlib stream of some bytes, written as Base64 in lines of 76 characters.
// Documents, pages, templates and pictures are stored this way; every packed text read from
// a file is outside input, so unpacking checks everything and keeps its memory bounded.

#include <QByteArray>

#include <stdexcept>

// A packed text that cannot be unpacked: bad Base64, no zlib stream, a damaged or truncated
// stream, or more inflated bytes than the caller allows.
struct EPackedTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A packed text that would unpack to more bytes than the caller allows.
struct EPackedTextTooBig : EPackedTextError {
    using EPackedTextError::EPackedTextError;
};

// The most bytes the packed texts of one document may inflate to, all together: a single
// packed text never inflates to more.
constexpr qsizetype DefaultInflateCap = qsizetype(64) * 1024 * 1024;

// Base64 of bytes, broken into lines of 76 characters joined by CR LF (no break at the end).
QByteArray Base64Lines(const QByteArray& bytes);
// The reverse of Base64Lines: white space anywhere is ignored, anything else that is not
// strict Base64 throws EPackedTextError.
QByteArray Base64Decode(const QByteArray& text);

// Compresses data at zlib level 6 and writes it as Base64 lines.
QByteArray CompressString(const QByteArray& data);
// Gives back the bytes that CompressString packed; throws EPackedTextError on any damage or
// when the bytes would exceed maxSize.
QByteArray DecompressString(const QByteArray& data, qsizetype maxSize = DefaultInflateCap);
// The number of bytes a packed text inflates to, found without keeping them (memory stays
// small); throws EPackedTextError as DecompressString does, also past maxSize.
qsizetype InflatedSize(const QByteArray& data, qsizetype maxSize = DefaultInflateCap);
