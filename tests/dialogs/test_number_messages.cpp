// A text that is no number gets one message, in the program's language, wherever it was
// typed: a dialog's number field, a whole-number field, an animation's interval (which also
// refuses an infinite end), a colour animation's transparency, and a whole number stored in
// a file that is read. The message names the text as the teacher typed it.

#include "codec/ReadError.h"
#include "codec/ValueText.h"
#include "dialogs/AminateMoreDialogs.h"
#include "dialogs/AnimationDialogs.h"
#include "document/History.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/points/Point.h"
#include "support/HeadlessDialogs.h"
#include "support/TestObjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TNumberFixture {
    TNumberFixture()
    {
        EnsureGuiApplication();
        W.History.Backup("start", true);
        Ctrl = new TDAminateCtrl(&W.Page);
        W.Page.Add(Ctrl);
        A = new TDPoint(&W.Page, 1.0, 0.0, 0.0);
        W.Page.Add(A);
        A->SetText(QStringLiteral("A"));
        W.Page.UnSelectALL();
        A->SetSelected(true);
    }

    // The messages a rotation animation's commit shows with its end typed.
    QStringList RotationEnd(const QString& typed)
    {
        TAminateRotateDialog d(Services);
        d.EditAminate(nullptr);
        d.SetSelectObj(Ctrl);
        d.Bind();
        d.State.EditMin = QStringLiteral("0");
        d.State.EditMax = typed;
        EXPECT_FALSE(d.Commit());
        return W.Ui.Messages;
    }
    // The messages a colour animation's commit shows with its first transparency typed.
    QStringList Transparency(const QString& typed)
    {
        TAminateColorDialog d(Services);
        d.Show(nullptr);
        d.SetSelectObj(Ctrl);
        d.Bind();
        d.State.EditMin = QStringLiteral("0");
        d.State.EditMax = QStringLiteral("1");
        d.State.Alpha1 = typed;
        EXPECT_FALSE(d.Commit());
        return W.Ui.Messages;
    }

    THeadlessWindow W;
    THeadlessDialogServices Services{W};
    TDAminateCtrl* Ctrl = nullptr;
    TDPoint* A = nullptr;
};

// What reading a file says of a stored whole number that does not convert.
QString StoredInteger(const QString& stored)
{
    try {
        TextToInt(stored);
    } catch (...) {
        return ReadErrorOf(std::current_exception()).Text();
    }
    return {};
}

TEST(NumberMessages, EveryNumberFieldNamesTheTypedTextInOneMessage)
{
    using TPath = std::function<QStringList(TNumberFixture&, const QString&)>;
    const TPath decimal = [](TNumberFixture& f, const QString& typed) {
        EXPECT_FALSE(TDialogPresenter(f.Services).ParseFloat(typed));
        return f.W.Ui.Messages;
    };
    const TPath whole = [](TNumberFixture& f, const QString& typed) {
        EXPECT_FALSE(TDialogPresenter(f.Services).ParseInteger(typed));
        return f.W.Ui.Messages;
    };
    const TPath rotationEnd = [](TNumberFixture& f, const QString& typed) {
        return f.RotationEnd(typed);
    };
    const TPath transparency = [](TNumberFixture& f, const QString& typed) {
        return f.Transparency(typed);
    };
    const struct {
        const char* Field;
        TPath Path;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {"number field, letters", decimal, "abc", "“abc”不是有效的数值"},
        {"number field, a Chinese comma", decimal, "1，5", "“1，5”不是有效的数值"},
        {"number field, blanks only", decimal, "  ", "“  ”不是有效的数值"},
        {"number field, a unit behind", decimal, "4 cm", "“4 cm”不是有效的数值"},
        {"whole-number field, a decimal", whole, "2.5", "“2.5”不是有效的整数"},
        {"whole-number field, letters", whole, "x", "“x”不是有效的整数"},
        {"animation interval, letters", rotationEnd, "1x", "“1x”不是有效的数值"},
        {"animation interval, infinite", rotationEnd, "inf", "“inf”不是有效的数值"},
        {"transparency, without its %", transparency, "abc%", "“abc”不是有效的数值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        TNumberFixture f;
        EXPECT_EQ(c.Path(f, QString::fromUtf8(c.Typed)), QStringList{QString::fromUtf8(c.Message)});
    }
    EXPECT_EQ(StoredInteger(QStringLiteral("红")),
              QStringLiteral("文件已损坏：数值无效（“红”不是有效的整数）"));
}

} // namespace
