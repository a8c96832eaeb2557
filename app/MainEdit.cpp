// The main window's side of the edit and style commands: the colour submenus of the
// popups, the colour and picture-file dialogs, "复制区域" (the view's pixels of a rubber
// band to the clipboard), the pen's pictures, the property dialog of a double click and
// the popup items that follow the picked object.

#include "app/MainForm.h"

#include "app/GLSceneViewer.h"
#include "app/KeyboardReturn.h"
#include "commands/EditCommands.h"
#include "model/Page.h"
#include "objects/points/Line.h"
#include "objects/points/Trace.h"
#include "objects/solids/Planes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The colours of the colour submenus after the first entry ("其它"): the standard
// colours, then a few extended ones.
const TColor kMenuColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
    0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
    0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};

constexpr int kSwatchWidth = 80;
constexpr int kSwatchHeight = 20;

// The image of a colour item: a field of the colour in a blue frame; for "其它" its text.
QPixmap Swatch(TColor colour, bool other)
{
    QPixmap pixmap(kSwatchWidth, kSwatchHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    if (other) {
        QFont font(QStringLiteral("黑体"));
        font.setPointSize(9);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(20, 3 + p.fontMetrics().ascent()), QStringLiteral("其它"));
        return pixmap;
    }
    p.setPen(Qt::blue);
    p.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    p.fillRect(QRect(QPoint(1, 1), QPoint(78, 18)), ToQColor(colour));
    return pixmap;
}

// A menu item without caption that shows the swatch at its full size; clicking it runs
// the item and closes the menu with the menus it opened from.
QAction* SwatchItem(QMenu* menu, const QPixmap& swatch)
{
    auto* item = new QWidgetAction(menu);
    auto* button = new QToolButton(menu);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setAutoRaise(true);
    item->setDefaultWidget(button);
    QObject::connect(button, &QToolButton::clicked, item, [item, menu] {
        for (QWidget* w = menu; auto* open = qobject_cast<QMenu*>(w); w = w->parentWidget())
            open->close();
        item->trigger();
    });
    menu->addAction(item);
    return item;
}

// The line popup's items that only a straight line has.
const char* const kLineOnlyItems[] = {"LineTypePopN", "LineLengthN", "LineKN", "MirrorLineN",
                                      "LineReverseN"};

} // namespace

void TMainForm::AddColorMenu()
{
    struct TColorMenu {
        const char* Name;
        bool Pen;
    };
    for (const TColorMenu& m : {TColorMenu{"SingleColorN", true}, TColorMenu{"PointColorN", false},
                                TColorMenu{"PlaneColorN", false}}) {
        QMenu* menu = findChild<QMenu*>(QLatin1String(m.Name));
        if (!menu)
            continue;
        // "其它" last.
        for (const TColor colour : kMenuColors) {
            QAction* item = SwatchItem(menu, Swatch(colour, false));
            connect(item, &QAction::triggered, this, [this, colour, pen = m.Pen] {
                RunCommand([&] { SetPickedColor(Commands(), colour, pen); });
            });
        }
        QAction* other = SwatchItem(menu, Swatch(0, true));
        other->setToolTip(QStringLiteral("其它"));
        connect(other, &QAction::triggered, this,
                [this, pen = m.Pen] { RunCommand([&] { SetPickedColor(Commands(), -1, pen); }); });
    }
    PreparePopups();
}

void TMainForm::PreparePopups()
{
    connect(PopupMenuLine, &QMenu::aboutToShow, this, [this] {
        TShapeObj* picked = FMouse ? FMouse->MouseDownPickedObj() : nullptr;
        if (!dynamic_cast<TDTrace*>(picked))
            return;
        const bool line = dynamic_cast<TDLine*>(picked) != nullptr;
        for (const char* name : kLineOnlyItems) {
            if (QAction* item = Action(QLatin1String(name)))
                item->setVisible(line);
            else if (auto* sub = PopupMenuLine->findChild<QMenu*>(QLatin1String(name)))
                sub->menuAction()->setVisible(line);
        }
    });
    connect(PopupMenuPlane, &QMenu::aboutToShow, this, [this] {
        TShapeObj* picked = FMouse ? FMouse->MouseDownPickedObj() : nullptr;
        if (QAction* item = Action(QStringLiteral("PlanePropertyN")))
            item->setVisible(dynamic_cast<TDPlane*>(picked) != nullptr);
    });
}

std::optional<TColor> TMainForm::AskColor(TColor initial)
{
    const QColor colour = RunAndGiveKeyboardBack(
        this, [&](QWidget* parent) { return QColorDialog::getColor(ToQColor(initial), parent); });
    if (!colour.isValid())
        return std::nullopt;
    return FromQColor(colour);
}

std::optional<QString> TMainForm::AskPictureFileName()
{
    const QString file = RunAndGiveKeyboardBack(this, [](QWidget* parent) {
        return QFileDialog::getOpenFileName(
            parent, {}, {},
            QStringLiteral("All(*.jpg *.jpeg *.bmp *.ico);;JPEG Image File (*.jpg);;"
                           "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico)"));
    });
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void TMainForm::ID_EDIT_COPY_RECTClick()
{
    Action(QStringLiteral("ID_EDIT_COPY_RECT"))->setChecked(true);
}

void TMainForm::ID_EDIT_DELClick()
{
    if (isActiveWindow())
        DeleteObject->click();
}

bool TMainForm::TakeCopyArea(const QRect& rect)
{
    QAction* item = Action(QStringLiteral("ID_EDIT_COPY_RECT"));
    if (!item || !item->isChecked())
        return false;
    if (FDocument) {
        FPage->UpdateProperty();
        FPage->Draw();
    }
    item->setChecked(false);
    // The band's size is the distance between the press and the release.
    const QRect band(rect.topLeft(), QSize(rect.width() - 1, rect.height() - 1));
    if (band.isEmpty())
        return true;
    const QImage view = FViewer->grabFramebuffer();
    const qreal ratio = view.devicePixelRatio();
    QImage image = view.copy(QRect((QPointF(band.topLeft()) * ratio).toPoint(),
                                   (QSizeF(band.size()) * ratio).toSize()))
                       .scaled(band.size())
                       .convertToFormat(QImage::Format_RGB32);
    QApplication::clipboard()->setImage(image);
    return true;
}

void TMainForm::AddPicture(const TPenPicture& picture)
{
    ::AddPicture(Commands(), picture.Image, picture.TopLeft.x(), picture.TopLeft.y());
}

void TMainForm::ShowProperty(TShapeObj* obj)
{
    ShowPropertyOf(Commands(), obj);
}
