#pragma once
// The one error by which reading a page or a document fails, whatever went wrong
// underneath: damaged packed text, XML that does not parse, a value that does not
// convert, a damaged picture. Its text is for the teacher who opened the file.

#include <QString>

#include <exception>
#include <stdexcept>

struct EReadError : std::runtime_error {
    explicit EReadError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromUtf8(what()); }
};

// The read error that stands for an error caught while reading (EReadError itself
// passes unchanged).
EReadError ReadErrorOf(const std::exception_ptr& error);

// Runs a read and turns every failure into EReadError.
template <class Read>
decltype(auto) Reading(Read&& read)
{
    try {
        return read();
    } catch (...) {
        throw ReadErrorOf(std::current_exception());
    }
}
