#pragma once
// Line breaks in element text, as both page writers (the tree's, TPage::XmlBytes, and the
// one-pass TPageWriter) write them and TPage::ParseXml reads them.
//
// A page text ends its lines in CR LF, and each line break of element text is written as
// CR LF too, which every XML reader reads as one line feed: the pair CR LF of a value (the
// break between the lines of a long text or of a picture's text) is written as it is, and
// the program's own reader, which keeps every character, reads it back as CR LF. A lone
// line feed (the program makes none; a file from elsewhere may hold one) is written as
// the file's line end, CR LF: the same one break for every reader, read back as CR LF. A
// lone carriage return is written "&#13;", the character itself for every reader (a bare
// CR in a file reads as a line feed to most).
//
// Earlier the program wrote a value's line feed as CR LF and its CR as it was, so the
// CR LF between two lines went into the file as CR CR LF, which a standard reader reads as
// two breaks. The reader still takes CR CR LF as the one CR LF it was written for, so
// those files read as the lines they held (OneBreakForCrCrLf).

#include <QByteArray>

#include <string>
#include <string_view>

// Appends text with its line breaks written as above; every other byte as it is. A CR at
// the end of text is a lone CR: a writer fed in pieces keeps a final CR back until it
// sees what follows it.
void AppendLineEnds(std::string& out, std::string_view text);

// The text to parse for text: the same text, unless it holds CR CR LF (a file written
// before line breaks were written CR LF), when each CR CR LF is made CR LF (CR CR CR LF,
// a value's CR before a CR LF, CR CR LF and so on).
QByteArray OneBreakForCrCrLf(const QByteArray& text);
