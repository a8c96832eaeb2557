// The plain page text keeps a long text that a previous text holds as the bytes that one
// holds, wherever it moved: the first long text of previous with the same bytes, found among
// many of one size that begin alike, and found again after further moves.

#include "document/PageText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A long text of `size` bytes that all begin alike: they differ in their last bytes (the
// number of an exercise copied from one passage).
QByteArray Exercise(int number, qsizetype size = 4300)
{
    QByteArray text(size, 'x');
    const QByteArray tail = QByteArray::number(number).rightJustified(6, '0');
    text.replace(size - tail.size(), tail.size(), tail);
    return text;
}

// A page text whose long texts are fresh copies of values (none shares bytes with anything).
TPageXml Xml(const std::vector<QByteArray>& values)
{
    TPageXml xml;
    xml.Text = "<Korvex>";
    for (const QByteArray& value : values) {
        xml.Text += "<v></v>";
        xml.Pieces.push_back({xml.Text.size() - 4, QByteArray(value.constData(), value.size())});
    }
    xml.Text += "</Korvex>";
    return xml;
}

// For each long text of text, the index of the long text of previous whose bytes it holds
// (-1: bytes of its own).
std::vector<int> Taken(const TPageText& text, const TPageText& previous)
{
    std::vector<int> taken;
    const std::vector<TXmlPiece>& before = previous.PageXml().Pieces;
    for (const TXmlPiece& piece : text.PageXml().Pieces) {
        int from = -1;
        for (std::size_t i = 0; i < before.size() && from < 0; ++i)
            if (before[i].Value.constData() == piece.Value.constData())
                from = int(i);
        taken.push_back(from);
    }
    return taken;
}

} // namespace

TEST(PageText, ALongTextThatMovedHoldsTheBytesOfTheFirstLikeItInThePreviousText)
{
    const QByteArray e0 = Exercise(0), e1 = Exercise(1), e2 = Exercise(2);
    // A text shows its lines once more, with the same bytes: two alike after each other. The
    // picture text is the only one of its size.
    const QByteArray picture(5000, 'p');
    const std::vector<QByteArray> page{e0, e0, e1, e1, e2, e2, picture};
    const struct {
        const char* Name;
        std::vector<QByteArray> Values;
        std::vector<int> Taken;
    } cases[] = {
        {"the first deleted", {e1, e1, e2, e2, picture}, {2, 2, 4, 4, 6}},
        {"in reverse order", {picture, e2, e2, e1, e1, e0, e0}, {6, 4, 4, 3, 2, 0, 0}},
        {"one changed in its last byte",
         {e0, e0, Exercise(3), Exercise(3), e2, e2, picture},
         {0, 1, -1, -1, 4, 5, 6}},
        {"one changed to another", {e0, e0, e2, e2, e2, e2}, {0, 1, 4, 4, 4, 5}},
        {"the picture moved to the front",
         {picture, e0, e0, e1, e1, e2, e2},
         {6, 1, 0, 3, 2, 5, 4}},
        {"another of the picture's size",
         {e0, e0, e1, e1, e2, e2, QByteArray(5000, 'q')},
         {0, 1, 2, 3, 4, 5, -1}},
        {"one of another size that begins alike", {Exercise(1, 4200), e0, e1, e2}, {-1, 1, 2, 4}},
    };
    const TPageText previous = TPageText::FromXml(Xml(page), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPageText text = TPageText::FromXml(Xml(c.Values), 3, previous);
        EXPECT_EQ(Taken(text, previous), c.Taken);
        // The bytes are those put, wherever they are held.
        ASSERT_EQ(text.PageXml().Pieces.size(), c.Values.size());
        for (std::size_t i = 0; i < c.Values.size(); ++i)
            EXPECT_EQ(text.PageXml().Pieces[i].Value, c.Values[i]) << i;
        EXPECT_EQ(text.Xml(), TPageText::FromXml(Xml(c.Values), 3).Xml());
    }
}

// Each text made from the one before, as the snapshots of a page are: a long text keeps the
// first bytes it was held in through every move, whether it stayed in place or moved in the
// text before.
TEST(PageText, ALongTextMovedAgainStillHoldsItsFirstBytes)
{
    std::vector<QByteArray> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(Exercise(i));
    const TPageText first = TPageText::FromXml(Xml(values), 40);
    TPageText last = first;
    std::vector<QByteArray> now = values;
    const auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        last = TPageText::FromXml(Xml(now), 40, last);
        const std::vector<TXmlPiece>& pieces = last.PageXml().Pieces;
        ASSERT_EQ(pieces.size(), now.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            const int number = now[i].right(6).toInt();
            if (number < 40) {
                EXPECT_EQ(pieces[i].Value.constData(),
                          first.PageXml().Pieces[std::size_t(number)].Value.constData())
                    << i;
            }
            EXPECT_EQ(pieces[i].Value, now[i]) << i;
        }
    };
    now.insert(now.begin(), Exercise(99));
    step("one added in front");
    now[20] = Exercise(98);
    step("one changed");
    now.erase(now.begin(), now.begin() + 2);
    step("the first two deleted");
    std::reverse(now.begin(), now.end());
    step("reversed");
    now.push_back(now.front());
    now.erase(now.begin());
    step("the first moved to the end");
}
