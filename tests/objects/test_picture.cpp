#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "model/Page.h"
#include "model/ViewScene.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "scene/GLCamera.h"
#include "scene/GLHUD.h"
#include "support/FlatPictures.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>

#include <memory>

namespace {

QImage TestImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

// The page read again from its packed text, on a fresh page.
struct TReread {
    explicit TReread(TPage& page)
    {
        t.Page.LoadPagefromString(page.SavePageToString(), true, true);
    }
    TDImg* Picture(int n = 1) const { return t.Page.HasObj<TDImg>(n, false); }
    TTestPage t;
};

} // namespace

TEST(Picture, SizeFollowsScaleAndFocalLength)
{
    TTestPage t;
    auto* img = t.Add<TDImg>(30, 40, TestImage(200, 100));
    EXPECT_EQ(img->Text(), "图片1");
    img->UpdateProperty();
    EXPECT_EQ(img->Width, 200);
    EXPECT_EQ(img->Height, 100);
    // Centred on its rectangle.
    EXPECT_FLOAT_EQ(img->GLHUDSprite->Position().x(), 130);
    EXPECT_FLOAT_EQ(img->GLHUDSprite->Position().y(), 90);
    t.View.Parts().GLCamera1->FocalLength = 250;
    img->kx = 1.5;
    img->UpdateProperty();
    EXPECT_EQ(img->Width, 150);
    EXPECT_EQ(img->Height, 50);
    EXPECT_EQ(img->Hit(35, 45), img);
    EXPECT_EQ(img->Hit(200, 45), nullptr);
}

TEST(Picture, FreePictureSavedAndReadKeepsItsTextAndKeys)
{
    TTestPage t;
    auto* img = t.Add<TDImg>(30, 40, TestImage(64, 32));
    img->kx = 2;
    img->ky = 0.5;
    img->MirrorU = true;
    const QByteArray text = img->PictureText();
    TReread r(t.Page);
    TDImg* back = r.Picture();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Left(), 30);
    EXPECT_EQ(back->Top(), 40);
    EXPECT_EQ(back->TrueWidth, 64);
    EXPECT_EQ(back->TrueHeight, 32);
    EXPECT_EQ(back->kx, 2);
    EXPECT_EQ(back->ky, 0.5);
    EXPECT_TRUE(back->MirrorU);
    EXPECT_FALSE(back->MirrorV);
    EXPECT_EQ(back->Picture().size(), QSize(64, 32));
    EXPECT_EQ(back->BindObj(), nullptr);
    // Not encoded again: the text read is the text written.
    EXPECT_EQ(back->PictureText(), text);
    TReread again(r.t.Page);
    ASSERT_TRUE(again.Picture());
    EXPECT_EQ(again.Picture()->PictureText(), text);
    // The sprite mirrors the picture it shows, which stays the one image of its text.
    EXPECT_TRUE(back->GLHUDSprite->MirrorU);
    EXPECT_FALSE(back->GLHUDSprite->MirrorV);
    EXPECT_EQ(back->GLHUDSprite->Material().Texture.Image().cacheKey(), back->Picture().cacheKey());
    EXPECT_EQ(back->Picture().cacheKey(), again.Picture()->Picture().cacheKey());
}

// A picture text read is kept in lines of 76 characters joined by CR LF, whatever line
// breaks and white space the page it was read from had in it.
TEST(Picture, ItsTextIsKeptInLinesOf76CharactersAsRead)
{
    const auto inLines = [](QByteArray stored) {
        stored.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
        QByteArrayList lines;
        for (qsizetype i = 0; i < stored.size(); i += 76)
            lines << stored.mid(i, 76);
        return lines.join("\r\n");
    };
    TTestPage t;
    const QByteArray text = t.Add<TDImg>(0, 0, TestImage(64, 32))->PictureText();
    ASSERT_GT(text.count("\r\n"), 2);
    ASSERT_EQ(inLines(text), text);
    QByteArray plain = text;
    plain.replace("\r\n", "");
    QByteArray sixties;
    for (qsizetype i = 0; i < plain.size(); i += 60)
        sixties += plain.mid(i, 60) + "\r\n";
    QByteArray spaced = text;
    spaced.replace("\r\n", " \t\r\n");
    const struct {
        const char* Name;
        QByteArray Stored;
    } cases[] = {
        {"as written", text},
        {"line feeds", QByteArray(text).replace("\r\n", "\n")},
        {"one line", plain},
        {"lines of 60, a line break last", sixties},
        {"a line break first", "\r\n" + text},
        {"spaces and tabs", spaced},
        {"a space inside a line", QByteArray(text).insert(10, ' ')},
        {"a space for a character", QByteArray(text).replace(10, 1, " ")},
        {"a line feed for a character", QByteArray(text).replace(90, 1, "\n")},
    };
    const QByteArray page = t.Page.SavePageToXmlBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        pugi::xml_document tree;
        TPage::ParseXml(page, tree);
        tree.document_element().child("TDImg").child("Img").text().set(c.Stored.constData());
        TTestPage r;
        r.Page.LoadPageFromXmlBytes(TPage::XmlBytes(tree), true);
        const TDImg* read = r.Page.HasObj<TDImg>(1, false);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->PictureText(), inLines(c.Stored));
    }
}

TEST(Picture, BoundToPointFollowsItAndSurvivesIt)
{
    TTestPage t;
    auto* point = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    auto* img = t.Add<TDImg>(30, 40, TestImage(20, 10));
    img->SetBindObj(point);
    img->dx = 54;
    img->dy = 0;
    t.Page.UpdateProperty();
    t.Page.Draw();
    int mx = 0, my = 0;
    ASSERT_TRUE(t.View.WordToScreen(point->p->AbsolutePosition(), mx, my));
    const double ppu = t.View.PixPerUnit();
    EXPECT_EQ(img->Left(), mx + qRound(ppu));
    EXPECT_EQ(img->Top(), my);
    EXPECT_TRUE(img->GLHUDSprite->Visible);

    {
        TReread r(t.Page);
        TDImg* back = r.Picture();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->BindObj(), r.t.Page.HasObj<TDPoint>(1, false));
        EXPECT_EQ(back->dx, 54);
    }

    // The anchor goes: the picture stays where it was and is stored free.
    point->SetPosition(TVector4f(2, 1, 0, 0));
    t.Page.Draw();
    const QPoint last(img->Left(), img->Top());
    point->SetSelected(true);
    t.Page.DeleteSelected();
    ASSERT_EQ(t.Page.Count(), 1);
    t.Page.UpdateProperty();
    t.Page.Draw();
    EXPECT_EQ(QPoint(img->Left(), img->Top()), last);
    EXPECT_EQ(img->BindObj(), nullptr);
    TReread r(t.Page);
    ASSERT_TRUE(r.Picture());
    EXPECT_EQ(r.Picture()->BindObj(), nullptr);
    EXPECT_EQ(r.Picture()->Left(), last.x());
}

TEST(Picture, BoundToPlaneLiesInItAndIsStoredBound)
{
    TTestPage t;
    auto* a = t.Add<TDPoint>(TVector4f(0, 0, 0, 0));
    auto* b = t.Add<TDPoint>(TVector4f(2, 0, 0, 0));
    auto* c = t.Add<TDPoint>(TVector4f(0, 2, 0, 0));
    auto* plane = t.Add<TDPlaneNPoint>(std::vector<TDPoint*>{a, b, c});
    auto* img = t.Add<TDImg>(30, 40, TestImage(54, 27));
    img->SetBindObj(plane);
    img->SetSelected(true);
    t.Page.UpdateProperty();
    t.Page.Draw();
    ASSERT_TRUE(img->GLPlane);
    EXPECT_FALSE(img->GLHUDSprite->Visible);
    EXPECT_TRUE(img->GLPlane->Visible);
    EXPECT_TRUE(img->SelectLine->Visible);
    const TVector3f centre = plane->CenterPosition();
    EXPECT_NEAR(img->GLPlane->Position().x(), centre.x(), 1e-5);
    EXPECT_NEAR(img->GLPlane->Position().y(), centre.y(), 1e-5);
    EXPECT_EQ(img->SelectLine->Nodes().size(), 5u);

    TReread r(t.Page);
    TDImg* back = r.Picture();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BindObj(), r.t.Page.HasObj<TDPlaneNPoint>(1, false));
    r.t.Page.UpdateProperty();
    r.t.Page.Draw();
    ASSERT_TRUE(back->GLPlane);
    EXPECT_TRUE(back->GLPlane->Visible);
}

TEST(Picture, BindingToAnotherKindIsIgnored)
{
    TTestPage t;
    auto* img = t.Add<TDImg>(0, 0, TestImage(4, 4));
    auto* other = t.Add<TDImg>(0, 0, TestImage(4, 4));
    img->SetBindObj(other);
    EXPECT_EQ(img->BindObj(), nullptr);
}

// A picture with transparent parts (what the pen draws) keeps them through the page text;
// a damaged opacity leaves the picture on white, and the text read is written again.
TEST(Picture, TransparentPartsAreStoredBesideThePicture)
{
    TTestPage t;
    QImage stroke(30, 10, QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    QPainter(&stroke).fillRect(0, 4, 30, 2, Qt::red);
    auto* img = t.Add<TDImg>(5, 5, stroke);
    auto* opaque = t.Add<TDImg>(50, 5, TestImage(8, 8));
    EXPECT_FALSE(img->AlphaText().isEmpty());
    EXPECT_TRUE(opaque->AlphaText().isEmpty());
    const QByteArray stored = t.Page.SavePageToXmlBytes();
    EXPECT_EQ(QString::fromUtf8(stored).count(QStringLiteral("ImgAlpha")), 1)
        << "opaque ones: none";

    TReread r(t.Page);
    const QImage back = r.Picture()->Picture();
    EXPECT_EQ(qAlpha(back.pixel(3, 1)), 0);
    EXPECT_EQ(qAlpha(back.pixel(3, 4)), 255);
    EXPECT_GT(qRed(back.pixel(3, 4)), 230);
    EXPECT_EQ(r.Picture()->AlphaText(), img->AlphaText());
    EXPECT_FALSE(r.Picture(2)->Picture().hasAlphaChannel());

    QByteArray damaged = stored;
    const qsizetype at = damaged.indexOf("ImgAlpha=\"");
    ASSERT_GT(at, 0) << "a short text: a key";
    damaged.insert(at + 10, "!!");
    TTestPage d;
    d.Page.LoadPageFromXmlBytes(damaged, true);
    TDImg* read = d.Page.HasObj<TDImg>(1, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Picture().size(), QSize(30, 10));
    EXPECT_EQ(qAlpha(read->Picture().pixel(3, 1)), 255) << "on white";
}

TEST(Picture, UnreadablePictureTextGivesThePlaceholderAndIsKept)
{
    for (const char* stored :
         {"", "short", "eJzLSM3JyVcozy/KSQEAGgQEXQ==eJzLSM3JyVcozy/KSQEAGgQEXQ=="}) {
        SCOPED_TRACE(stored);
        TTestPage t;
        const QByteArray page = QByteArray("<Korvex><TDImg TrueWidth=\"10\" "
                                           "TrueHeight=\"10\" kx=\"1\" ky=\"1\" Img=\"") +
                                stored + "\"/><TDPoint/></Korvex>";
        t.Page.LoadPagefromString(page, true, false);
        ASSERT_EQ(t.Page.Count(), 2);
        auto* img = t.Page.HasObj<TDImg>(1, false);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->Picture().size(), TDImg::ErrorPicture().size());
        if (*stored) {
            EXPECT_EQ(img->PictureText(), QByteArray(stored));
        }
    }
}

// The pictures of one page share one floor of unpacking: a small page whose pictures are each
// made to unpack to tens of MiB (a picture's text with megabytes of blanks after it) is read
// at the cost of that floor once; the pictures beyond it show the error picture, and a
// picture that unpacks to no more than its own share still reads after them.
TEST(Picture, ThePicturesOfAPageShareOneFloorOfUnpacking)
{
    TTestPage t;
    for (int i = 0; i < 4; ++i)
        t.Add<TDImg>(30, 40 + 50 * i, TestImage(64, 32));
    // The page's text holds it as it is: Base64 lines joined by CR LF, the file's line end.
    const QByteArray text = t.Page.HasObj<TDImg>(1, false)->PictureText();
    // Each blown up with blanks of its own length (the same text decodes once).
    const auto blown = [](int i) {
        return CompressString(Base64Lines(TImgStr::EncodeJpeg(TestImage(64, 32))) +
                              QByteArray((40 << 20) + i, ' '));
    };
    QByteArray xml = t.Page.SavePageToXmlBytes();
    // The first three pictures are blown up, the last is left as it is.
    for (int i = 0, at = 0; i < 3; ++i) {
        at = int(xml.indexOf(text, at));
        ASSERT_GE(at, 0);
        xml.replace(at, text.size(), blown(i));
        at += int(blown(i).size());
    }
    const auto read = [&xml] {
        auto page = std::make_unique<TTestPage>();
        page->Page.LoadPageFromXmlBytes(xml, true);
        return page;
    };
    const auto shows = [](const TTestPage& page, int n) {
        const TDImg* img = page.Page.HasObj<TDImg>(n, false);
        return img && img->Picture().size() == QSize(64, 32);
    };
    const std::unique_ptr<TTestPage> r = read();
    EXPECT_TRUE(shows(*r, 1));
    EXPECT_FALSE(shows(*r, 2)) << "beyond the floor the first one left";
    EXPECT_FALSE(shows(*r, 3));
    EXPECT_TRUE(shows(*r, 4));
    // Each read has a floor of its own: the page reads the same again.
    const std::unique_ptr<TTestPage> again = read();
    EXPECT_TRUE(shows(*again, 1));
    EXPECT_FALSE(shows(*again, 2));
    // A text unpacked outside a page read has the whole floor to itself.
    EXPECT_EQ(TImgStr::JpegStrToPic(blown(0)).size(), QSize(64, 32));
}

// A page of about a kilobyte with eight flat pictures of 16384 x 16384 pixels (768 MB each
// decoded) opens without decoding them: each shows the placeholder at the size it is stored
// with, and the page written again holds each picture's text and size unchanged.
TEST(Picture, FlatPicturesBeyondTheirBudgetShowThePlaceholderAndKeepTheirText)
{
    const QByteArray packed = FlatPicturePage();
    EXPECT_LT(packed.size(), 2048) << "a page of about a kilobyte";
    TTestPage t;
    t.Page.LoadPagefromString(packed, true, true);
    ASSERT_EQ(t.Page.Count(), 8);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const TDImg* img = t.Page.HasObj<TDImg>(n, false);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->Picture().cacheKey(), TDImg::ErrorPicture().cacheKey());
        EXPECT_EQ(img->PictureText(), FlatPictureText());
        EXPECT_EQ(img->TrueWidth, 16384);
        EXPECT_EQ(img->TrueHeight, 16384);
        EXPECT_EQ(QSize(img->Width, img->Height), QSize(80, 24));
    }
    const QByteArray written = t.Page.SavePageToXmlBytes();
    // The page's text holds each as it is: Base64 lines joined by CR LF, the file's line end.
    EXPECT_EQ(written.count(FlatPictureText()), 8);
    pugi::xml_document tree;
    TPage::ParseXml(written, tree);
    int pictures = 0;
    for (pugi::xml_node picture : tree.document_element().children("TDImg")) {
        ++pictures;
        EXPECT_EQ(picture.attribute("TrueWidth").as_int(), 16384);
        EXPECT_EQ(picture.attribute("TrueHeight").as_int(), 16384);
    }
    EXPECT_EQ(pictures, 8);
}

// The pictures of one page read share one floor of decoded pixels: a flat picture beyond
// what the pictures before it left of the floor is decoded smaller; a picture with detail,
// within its own share, opens at its size after them; and the next read of the page has a
// floor of its own.
TEST(Picture, ThePicturesOfAPageShareOneFloorOfPixels)
{
    // In two shades: the same text decodes once.
    const QByteArray flat = CompressString(Base64Lines(FlatJpeg(3000, 3000)));
    const QByteArray other = CompressString(Base64Lines(FlatJpeg(3000, 3000, 100)));
    QImage detail(1000, 1000, QImage::Format_RGB32);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(detail.bits()),
                                  qsizetype(detail.width()) * detail.height());
    const QByteArray xml =
        PictureRowXml({flat, other, TImgStr::PicToJpegStr(detail)}, {3000, 3000}, {3000, 3000});
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        TTestPage t;
        t.Page.LoadPageFromXmlBytes(xml, true);
        ASSERT_EQ(t.Page.Count(), 3);
        EXPECT_EQ(t.Page.HasObj<TDImg>(1, false)->Picture().size(), QSize(3000, 3000));
        // 9 million pixels left about 7.7 million of the floor: seven eighths of it fit.
        EXPECT_EQ(t.Page.HasObj<TDImg>(2, false)->Picture().size(), QSize(2625, 2625));
        EXPECT_EQ(t.Page.HasObj<TDImg>(2, false)->PictureText(), other);
        EXPECT_EQ(t.Page.HasObj<TDImg>(3, false)->Picture().size(), QSize(1000, 1000));
    }
}
