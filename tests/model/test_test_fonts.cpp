// Every test sees the fonts the project installs and no others (CTest gives each one the
// build's fonts.conf): a label measured here has the same width on every machine, so the
// stored pages and the pictures the tests compare do not depend on what else is installed.

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

// Family names sorted and joined, to compare and to show.
std::string Names(QStringList families)
{
    families.sort();
    families.removeDuplicates();
    return families.join(", ").toStdString();
}

// The families of the fonts whose glyphs draw the text in the given font.
std::string FamiliesDrawing(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return Names(families);
}

} // namespace

TEST(TestFonts, OnlyTheFamiliesOfTheInstalledPackagesAreSeen)
{
    const QStringList expected = {
        // fonts-dejavu-core, fonts-dejavu-extra
        "DejaVu Math TeX Gyre", "DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Mono",
        "DejaVu Serif", "DejaVu Serif Condensed",
        // fonts-liberation
        "Liberation Mono", "Liberation Sans", "Liberation Sans Narrow", "Liberation Serif",
        // fonts-wqy-zenhei
        "WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei Sharp",
        // the generic families Qt names
        "Monospace", "Sans Serif", "Serif"};
    EXPECT_EQ(Names(QFontDatabase::families()), Names(expected));
}

// The system's rules still apply among these fonts: families a document names that are not
// installed find their metric twins, and a glyph a font lacks comes from the same fallback.
TEST(TestFonts, AliasesAndFallbacksPickTheInstalledFonts)
{
    struct TCase {
        const char* Family;
        const char* Text;
        std::string Drawn;
    };
    const TCase cases[] = {
        {"Times New Roman", "ABC", "Liberation Serif"},
        {"Arial", "ABC", "Liberation Sans"},
        {"Courier New", "ABC", "Liberation Mono"},
        {"Helvetica", "ABC", "Liberation Sans"},
        {"serif", "ABC", "DejaVu Serif"},
        {"sans-serif", "ABC", "DejaVu Sans"},
        {"monospace", "ABC", "DejaVu Sans Mono"},
        {"宋体", "正文", "WenQuanYi Zen Hei"},
        // The angle sign of a measured angle, which Liberation Serif has not.
        {"Liberation Serif", "∠BAC=63°", "DejaVu Serif, Liberation Serif"},
    };
    for (const TCase& c : cases) {
        QFont font(QString::fromUtf8(c.Family));
        font.setPixelSize(20);
        EXPECT_EQ(FamiliesDrawing(font, QString::fromUtf8(c.Text)), c.Drawn) << c.Family;
    }
}
