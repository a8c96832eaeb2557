// Every object's dialog opened as a double click opens it (the property dispatch on the
// object) and closed with Esc, through the real window: the page's stored text, the
// document's modified flag and the undo history are what they were. The views copy the
// object into their widgets without acting on it.

#include "AppFixture.h"
#include "app/MainForm.h"
#include "commands/EditCommands.h"
#include "document/Document.h"
#include "document/History.h"
#include "model/Page.h"
#include "objects/animation/Aminate.h"
#include "objects/animation/AminateCtrl.h"
#include "objects/animation/AminateMore.h"
#include "objects/animation/Button.h"
#include "objects/calculus/Integrals.h"
#include "objects/calculus/Intervals.h"
#include "objects/constructions/ConstructedLines.h"
#include "objects/constructions/ConstructedPoints.h"
#include "objects/constructions/SpacePoints.h"
#include "objects/curves/Circle.h"
#include "objects/curves/Curve.h"
#include "objects/measures/AngleMeasures.h"
#include "objects/measures/Measurements.h"
#include "objects/panels/Caculate.h"
#include "objects/panels/Panel.h"
#include "objects/pictures/Picture.h"
#include "objects/points/Line2P.h"
#include "objects/points/Point.h"
#include "objects/solids/Planes.h"
#include "objects/solids/Revolution.h"
#include "objects/solids/Solids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class DialogsCancelWindowTest : public ::testing::Test, private TWithApp {
protected:
    DialogsCancelWindowTest()
    {
        Form.resize(800, 600);
        Form.show();
        QApplication::setActiveWindow(&Form);
        QCoreApplication::processEvents();
    }

    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto* obj = new T(&Form.Page(), std::forward<Args>(args)...);
        Form.Page().Add(obj);
        return obj;
    }
    // One object for each dialog a double click opens.
    void Build()
    {
        auto* a = Add<TDPoint>(0.0, 0.0, 0.0);
        auto* b = Add<TDPoint>(3.0, 0.0, 0.0);
        auto* c = Add<TDPoint>(0.0, 3.0, 0.0);
        auto* ab = Add<TDLine2P>(a, b); // no end colour chosen (-1)
        ab->SetShowText(true);
        Add<TDMeasureLine>(ab, MeasureKind::Length);
        Add<TDAngLab>(b, a, c);
        Add<TDSpring>(b, c, 10, 0.5);
        Add<TDPlanePointLine>(Add<TDPoint>(0.0, 0.0, 2.0), ab);
        Add<TDCircle1P>(a, 1.0);
        auto* curve = Add<TD2Curve>(QStringLiteral("x^2"));
        curve->funtype = QStringLiteral("直角坐标方程1");
        curve->SelfvarName = QStringLiteral("x");
        Add<TDCaculate>(QStringLiteral("k"), QStringLiteral("2+1"), 2);
        Add<TDInEqu>();
        Add<TDPointCaculate>(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"));
        Add<TDPointTranslate>(a, 0, 4, 0);
        Add<TDPointRotate>(b, a, 30, 1);
        QImage image(40, 20, QImage::Format_RGB888);
        image.fill(Qt::cyan);
        Add<TDImg>(100, 80, image);
        Add<TDText>(20, 20, QStringList{QStringLiteral("面积")});
        auto* cube = Add<TDCube>();
        Add<TDRotateCubeByTrace>(ab);
        Add<TDPlaneJiFen>();
        Add<TDPlaneCurve>();
        auto* ctrl = Add<TDAminateCtrl>();
        Add<TDVar>(ctrl, QStringLiteral("v"));
        Add<TDButtonValue>()->SetButtonCtrl(ctrl);
        Add<TDAminateRotate>()->AminateCtrl.Reset(ctrl);
        Add<TDAminateRotateCube>(cube, ctrl);
        Add<TDAminateTrace>(ab);
        Add<TDAminateColor>(ctrl);
        Add<TDAminateMove>(1.0, 0.0, 0.0);
        Add<TDAminateVisible>();
        Add<TDAminateGlobal>();
        Form.Page().UpdateProperty();
        Form.Page().Draw();
        QCoreApplication::processEvents();
    }
    // Opens obj's dialog as a double click does and presses Esc in it (a modal dialog
    // while it runs); the classes of the windows that were open.
    QStringList OpenAndEscape(TShapeObj* obj)
    {
        QStringList opened;
        QTimer modal;
        modal.setInterval(20);
        QObject::connect(&modal, &QTimer::timeout, [&opened] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened << dialog->metaObject()->className();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        modal.start();
        ShowPropertyOf(Form.Commands(), obj);
        modal.stop();
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == &Form || !window->isVisible())
                continue;
            opened << window->metaObject()->className();
            QTest::keyClick(window, Qt::Key_Escape);
            if (window->isVisible())
                window->close();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return opened;
    }

    TMainForm Form;
};

} // namespace

TEST_F(DialogsCancelWindowTest, EachObjectsDialogOpenedAndEscapedLeavesTheStoredPage)
{
    Build();
    Form.History().Backup("built", true);
    const std::vector<TShapeObj*> objects = Form.Page().Objects();
    for (TShapeObj* obj : objects) {
        SCOPED_TRACE(obj->ClassName());
        Form.Document().Modified = false;
        const QByteArray stored = Form.Page().SavePageToString();
        const int steps = Form.History().Count();
        const QStringList opened = OpenAndEscape(obj);
        EXPECT_EQ(opened.size(), 1) << opened.join(u',').toStdString();
        EXPECT_EQ(Form.Page().SavePageToString(), stored);
        EXPECT_FALSE(Form.Document().Modified);
        EXPECT_EQ(Form.History().Count(), steps);
    }
}
