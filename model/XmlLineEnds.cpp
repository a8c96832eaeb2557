/*
 * Writes element text with each line break as CR LF and a lone CR as a character reference, and
 * turns each CR CR LF back into CR LF before parsing. Both functions copy the unchanged runs
 * between matches with one append each.
 */
#include "model/XmlLineEnds.h"

void AppendLineEnds(std::string& out, std::string_view text)
{
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(text.data() + run, i - run);
        if (c == '\n') {
            out.append("\r\n");
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            out.append("\r\n");
            ++i;
        } else {
            out.append("&#13;");
        }
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

QByteArray OneBreakForCrCrLf(const QByteArray& text)
{
    const std::string_view all(text.constData(), std::size_t(text.size()));
    std::size_t at = all.find("\r\r\n");
    // Returning the input itself spares a copy when nothing needs changing.
    if (at == std::string_view::npos)
        return text;
    QByteArray read;
    read.reserve(text.size());
    std::size_t run = 0;
    // Each match drops only its first CR, so "a\r\r\nb" becomes "a\r\nb".
    for (; at != std::string_view::npos; at = all.find("\r\r\n", at + 1)) {
        // Drop the first CR: the CR LF after it is the break.
        read.append(all.data() + run, qsizetype(at - run));
        run = at + 1;
    }
    read.append(all.data() + run, qsizetype(all.size() - run));
    return read;
}
