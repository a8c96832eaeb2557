#pragma once
// A page's stored text, in either or both of its two forms:
// - the packed form of files: the page's XML text in code page 936, compressed and written
//   as Base64 lines (what TPage::SavePageToString gives and document files hold);
// - the plain form: the page's XML text as UTF-8 bytes, with its long element texts kept
//   apart (what TPage::WritePageXml gives). The document keeps the live page in this form
//   whenever it stores it, so a snapshot costs one writing of the page and nothing else,
//   and the long texts (picture texts above all) are the bytes the page's objects hold:
//   a page of photos and all its snapshots hold each photo's text once.
// The packed form is made from the plain form the first time it is asked for and then
// kept; a text read from a file stays packed only (the page reads that form itself).
// Copies share both forms, so a text that the document and many snapshots hold is packed
// at most once, and only when a file is written.

#include "model/PageWriter.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class TPageText {
public:
    // No text: a page that was never stored.
    TPageText() = default;
    // A packed text as files hold it (not checked here).
    static TPageText FromPacked(const QByteArray& packed);
    // A plain UTF-8 XML text as the page writes it; objects: how many objects the page
    // had (-1: not known).
    static TPageText FromXml(const QByteArray& utf8, int objects = -1);
    // A plain text with its long texts kept apart. A long text with the same bytes as one of
    // previous is kept as the bytes previous holds (a long text that is no picture, written
    // afresh for each snapshot, is then held once by all of them): the one at its place, else
    // the first one of the same bytes, found by its size and a hash of its bytes. Each long
    // text's hash is worked out once, when first needed, and kept with the text that holds it
    // and the texts made from it that share it, so a snapshot costs in proportion to the page
    // however many long texts moved.
    static TPageText FromXml(TPageXml xml, int objects, const TPageText& previous = {});

    // The same text, as read from a file of fileBytes bytes: the pictures of its page decode
    // within a budget of what the page takes in that file.
    TPageText WithFileBytes(qsizetype fileBytes) const;
    // The bytes of the file the text was read from; -1 for the program's own text.
    qsizetype FileBytes() const { return FData ? FData->FileBytes : -1; }

    bool IsEmpty() const;
    // Whether the plain form is at hand (the page reads it without unpacking).
    bool HasXml() const { return FData && !FData->Xml.Text.isEmpty(); }
    // The plain form, the long texts in their places; empty when there is only a packed form.
    QByteArray Xml() const;
    // The plain form as kept, the long texts apart.
    const TPageXml& PageXml() const;
    // The packed form, made from the plain form (and kept) when there is none yet.
    const QByteArray& Packed() const;
    // How many objects the page of the plain form had; -1 when not known.
    int Objects() const { return FData ? FData->Objects : -1; }
    // The bytes the packed form unpacks to (0 for no text). A text with a plain form knows
    // them from packing; a packed one is unpacked once to count them (keeping none), and then
    // knows them. Throws EPackedTextError as InflatedSize does: when the packed form does not
    // unpack, or unpacks to more than maxSize (EPackedTextTooBig).
    qsizetype UnpackedSize(qsizetype maxSize) const;

    // The same page text: the plain forms are compared when both have one (long texts that
    // share their bytes at once), else the packed forms (made as needed).
    friend bool operator==(const TPageText& a, const TPageText& b);

    // The bytes this text holds in the forms it has, and the storage they share with every
    // copy of the text (null when empty): two texts with the same Storage are one.
    qsizetype HeldBytes() const;
    const void* Storage() const { return FData.get(); }
    // Each block of bytes the text holds (its forms and its long texts) with the address
    // that tells blocks shared with other texts.
    void ForEachBlock(const std::function<void(const void* storage, qsizetype bytes)>& f) const;

private:
    struct TData {
        TPageXml Xml;
        int Objects = -1;
        mutable QByteArray Packed;
        mutable qsizetype Unpacked = -1;
        qsizetype FileBytes = -1;
        // The hash of each long text of Xml, kept once worked out (0 until then).
        mutable std::vector<std::size_t> Hashes;
    };
    // Takes for each long text of pieces the bytes of one in previous that holds the same
    // bytes, and its hash (hashes: those of pieces).
    static void ShareLongTexts(std::vector<TXmlPiece>& pieces, std::vector<std::size_t>& hashes,
                               const TData& previous);
    std::shared_ptr<const TData> FData;
};
