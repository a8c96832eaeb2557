/*
 * Builds the Qt windows for the colour, move, show/hide, view and list animation dialogs. Each
 * window holds a presenter in FDialog whose State struct is where widgets and logic exchange
 * values. ToState copies widget values into State, and FromState writes State back into every
 * widget. PickColour and the list's cell handler show the usual order: ToState, change State, then
 * FromState. Buttons pass their presenter call to the shared base through Act, and OK goes through
 * Commit. The list window also paints each animation's active interval as a bar behind its name,
 * reading the same State rows the table shows.
 */
#include "app/views/AminateViews.h"

#include "app/KeyboardReturn.h"
#include "dialogs/PickRouter.h"
#include "objects/animation/AminateMore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The animation list.
constexpr int kListWidth = 572;
// Initial size of the list window. It is set once with resize(); unlike the other windows, the
// list has no fixed-size layout constraint.
constexpr int kListHeight = 606;
// Fixed width of the list window's button column.
constexpr int kPanelWidth = 124;
// Widths of the list's four columns, in the order Name, Start, End, Duration that FromState fills.
// The constructor indexes exactly four entries.
constexpr int kColumnWidths[] = {235, 73, 67, 56};
// Background of the list's cells, set as the grid palette's Base colour.
const QColor kCream(0xFF, 0xFB, 0xF0);
// Fill of the interval bar the delegate draws in the name column.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// Amount the ▲ and ▼ buttons add or subtract through ModifyStart or ModifyEnd. Finishing an edit
// by typing calls them with 0 instead.
constexpr double kSpinStep = 0.01;

// Appends a new horizontal row to a vertical layout and returns it. The parent layout takes
// ownership, so callers never delete it.
QHBoxLayout* Row(QVBoxLayout* parent)
{
    auto* row = new QHBoxLayout;
    parent->addLayout(row);
    return row;
}

// Shows a colour on a button through its style sheet. It also stores the same #rrggbb name in the
// dynamic property "colour", so the shown colour can be read from the widget without parsing the
// style sheet.
void SetSwatch(QPushButton* button, TColor colour)
{
    const QColor c = ToQColor(colour);
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
    button->setProperty("colour", c.name());
}

// Paints the name cell of the list: a bar over the row's interval, the name over it.
class TTimelineDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the list presenter, not a copy, so every paint sees the current
    // State.Rows. The presenter has to stay alive for as long as this delegate paints.
    TTimelineDelegate(QObject* parent, const TAminateListDialog& dialog)
        : QStyledItemDelegate(parent), FDialog(dialog)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int row = index.row();
        // Indexes with no matching State row, for example while the table's row count and
        // State.Rows differ, get the default painting.
        if (row < 0 || row >= int(FDialog.State.Rows.size())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const TAminateListRow& r = FDialog.State.Rows[std::size_t(row)];
        // save and restore keep the pen change below from leaking into the painting of other
        // cells.
        painter->save();
        // Selection is drawn first and lightened, so the blue bar painted next still stands out on
        // a selected row.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight().color().lighter(160));
        // A row whose object is gone gets no bar, only its name.
        if (const TShapeObj* obj = r.Obj.Get()) {
            const auto [start, end] = TAminateListDialog::Interval(*obj);
            const double w = option.rect.width() - 5;
            // Maps a fraction t to a pixel column. With the cell at left 0 and width 235, w is
            // 230: t = 0 gives x = 5, t = 0.5 gives 0 + 115 + 5 = 120, and t = 1 gives 235, the
            // right edge.
            const auto x = [&](double t) {
                return option.rect.left() + int(std::nearbyint(w * t)) + 5;
            };
            painter->fillRect(
                QRect(QPoint(x(start), option.rect.top()), QPoint(x(end), option.rect.bottom())),
                kSkyBlue);
        }
        // The name is drawn last, on top of the bar, in the palette's text colour.
        painter->setPen(option.palette.text().color());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, r.Name);
        painter->restore();
    }

private:
    const TAminateListDialog& FDialog;
};

} // namespace

// --- TAminateColorDialogView

TAminateColorDialogView::TAminateColorDialogView(QWidget* parent, TDialogServices& services,
                                                 TPickRouter& router,
                                                 std::function<void()> afterChange)
    : TAminateViewBase(parent, router, TPickSlot::ColorAnimation, std::move(afterChange)),
      FDialog(services)
{
    // The object names set here and on child widgets let findChild look widgets up by name, as the
    // cancel lookup at the end does.
    setObjectName(QStringLiteral("AminateColorform"));
    setWindowTitle(TAminateColorDialog::Caption);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize makes the window take its layout's size hint and stops it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* h = Row(layout);
    h->addWidget(new QLabel(QStringLiteral("激活区间"), this));
    FMin = AddEdit(h, "EditMin");
    h->addWidget(new QLabel(QStringLiteral("-"), this));
    FMax = AddEdit(h, "EditMax");
    h->addWidget(new QLabel(QStringLiteral("(0~1)"), this));
    h->addStretch();

    FCtrl = AddCtrlRow(Row(layout), QStringLiteral("动画控制器"), [this] { FDialog.NewCtrl(); });

    h = Row(layout);
    FLine = new QCheckBox(QStringLiteral("线条色"), this);
    FLine->setObjectName(QStringLiteral("CheckBoxLineColor"));
    FBrush = new QCheckBox(QStringLiteral("填充色"), this);
    FBrush->setObjectName(QStringLiteral("CheckBoxBrushColor"));
    FFont = new QCheckBox(QStringLiteral("文本色"), this);
    FFont->setObjectName(QStringLiteral("CheckBoxFontColor"));
    for (QCheckBox* box : {FLine, FBrush, FFont})
        h->addWidget(box);
    h->addStretch();

    h = Row(layout);
    FObj = AddEdit(h, "EditAminateObj", 0);
    // The bound-object field only displays ObjText. ToState never reads it back, and bindings
    // change only through the three buttons beside it.
    FObj->setReadOnly(true);
    FObj->setEnabled(false);
    connect(AddButton(h, QStringLiteral("绑定"), "BindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.Bind(); }); });
    connect(AddButton(h, QStringLiteral("加绑"), "AddBindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.AddBind(); }); });
    connect(AddButton(h, QStringLiteral("减绑"), "RemoveBindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.RemoveBind(); }); });

    h = Row(layout);
    FColor = new QCheckBox(QStringLiteral("颜色动画："), this);
    FColor->setObjectName(QStringLiteral("CheckBoxColor"));
    h->addWidget(FColor);
    FColor1 = AddButton(h, QString(), "ColorBox1");
    h->addWidget(new QLabel(QStringLiteral("→"), this));
    FColor2 = AddButton(h, QString(), "ColorBox2");
    // Each swatch edits its own State colour by reference: Color1 left of the arrow, Color2 right
    // of it.
    connect(FColor1, &QPushButton::clicked, this, [this] { PickColour(FDialog.State.Color1); });
    connect(FColor2, &QPushButton::clicked, this, [this] { PickColour(FDialog.State.Color2); });
    // Act is handed an empty action, so only the toggle itself matters. FromState enables the
    // swatches only while AminColor is set.
    connect(FColor, &QCheckBox::clicked, this, [this] { Act([] {}); });
    h->addStretch();

    h = Row(layout);
    FAlpha = new QCheckBox(QStringLiteral("透明度动画："), this);
    FAlpha->setObjectName(QStringLiteral("CheckBoxAlpha"));
    h->addWidget(FAlpha);
    FAlpha1 = new QComboBox(this);
    FAlpha1->setObjectName(QStringLiteral("ComboBoxA1"));
    FAlpha2 = new QComboBox(this);
    FAlpha2->setObjectName(QStringLiteral("ComboBoxA2"));
    for (QComboBox* box : {FAlpha1, FAlpha2}) {
        // The combo boxes are editable, so a value outside the Transparencies list can be typed.
        // ToState reads currentText, which is that typed text.
        box->setEditable(true);
        box->addItems(TAminateColorDialog::Transparencies());
    }
    h->addWidget(FAlpha1);
    h->addWidget(new QLabel(QStringLiteral("→"), this));
    h->addWidget(FAlpha2);
    connect(FAlpha, &QCheckBox::clicked, this, [this] { Act([] {}); });
    h->addStretch();

    h = Row(layout);
    h->addStretch();
    QPushButton* ok = AddButton(h, QStringLiteral("确定"), "BitBtnOk");
    connect(ok, &QPushButton::clicked, this, [this] { Commit([&] { return FDialog.Commit(); }); });
    connect(AddButton(h, QStringLiteral("取消"), "BitBtnCancel"), &QPushButton::clicked, this,
            &QDialog::close);
    // The cancel button is looked up by the object name it was created with. Renaming
    // "BitBtnCancel" above would leave findChild returning null here.
    SetOkCancel(ok, findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));
}

QWidget* TAminateColorDialogView::FirstField() const
{
    return FMin; // the interval
}

// Loads the animation into the presenter before Open, so the presenter already holds its state
// when the window opens.
void TAminateColorDialogView::Show(TDAminateColor* animation)
{
    FDialog.Show(animation);
    Open(true);
}

// ToState runs first to save edits that exist only in the widgets, because FromState at the end
// rewrites every field from State. Without it, text typed into the interval fields would be lost.
// A cancelled picker returns an invalid colour, which leaves the State colour unchanged.
void TAminateColorDialogView::PickColour(TColor& colour)
{
    ToState();
    const QColor chosen = RunAndGiveKeyboardBack(
        this, [&](QWidget* parent) { return QColorDialog::getColor(ToQColor(colour), parent); });
    if (chosen.isValid())
        colour = FromQColor(chosen);
    FromState();
}

// Copies only the user-editable widgets into State. ObjText and the two colours are not read here:
// the object field is read-only, and the colours change only through PickColour.
void TAminateColorDialogView::ToState()
{
    TAminateColorState& s = FDialog.State;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    s.LineColor = FLine->isChecked();
    s.BrushColor = FBrush->isChecked();
    s.FontColor = FFont->isChecked();
    s.AminColor = FColor->isChecked();
    s.AminAlpha = FAlpha->isChecked();
    s.Alpha1 = FAlpha1->currentText();
    s.Alpha2 = FAlpha2->currentText();
}

void TAminateColorDialogView::FromState()
{
    const TAminateColorState& s = FDialog.State;
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FCtrl, FDialog.CtrlText());
    SetText(FObj, s.ObjText);
    FLine->setChecked(s.LineColor);
    FBrush->setChecked(s.BrushColor);
    FFont->setChecked(s.FontColor);
    FColor->setChecked(s.AminColor);
    FAlpha->setChecked(s.AminAlpha);
    SetSwatch(FColor1, s.Color1);
    SetSwatch(FColor2, s.Color2);
    // The swatches are enabled only while AminColor is set, and the alpha combo boxes only while
    // AminAlpha is set.
    FColor1->setEnabled(s.AminColor);
    FColor2->setEnabled(s.AminColor);
    // Comparing first leaves an unchanged editable combo box alone, so its edit text and cursor
    // are not reset on every refresh.
    if (FAlpha1->currentText() != s.Alpha1)
        FAlpha1->setCurrentText(s.Alpha1);
    if (FAlpha2->currentText() != s.Alpha2)
        FAlpha2->setCurrentText(s.Alpha2);
    FAlpha1->setEnabled(s.AminAlpha);
    FAlpha2->setEnabled(s.AminAlpha);
}

// --- TAminateMoveDialogView

TAminateMoveDialogView::TAminateMoveDialogView(QWidget* parent, TDialogServices& services,
                                               TPickRouter& router,
                                               std::function<void()> afterChange)
    : TAminateViewBase(parent, router, TPickSlot::MoveAnimation, std::move(afterChange)),
      FDialog(services)
{
    setObjectName(QStringLiteral("AminateMoveForm"));
    setWindowTitle(TAminateMoveDialog::Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("以下列方式动画："), this));

    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("PageControl1"));
    FTabs->setDocumentMode(true);
    auto* polar = new QWidget(FTabs);
    auto* ph = new QHBoxLayout(polar);
    ph->addWidget(new QLabel(QStringLiteral("角度"), polar));
    FAngle = AddEdit(ph, "Edit1");
    ph->addWidget(new QLabel(QStringLiteral("度  距离"), polar));
    FDistance = AddEdit(ph, "Edit2");
    ph->addWidget(new QLabel(QStringLiteral("厘米"), polar));
    auto* cartesian = new QWidget(FTabs);
    auto* ch = new QHBoxLayout(cartesian);
    ch->addWidget(new QLabel(QStringLiteral("左右"), cartesian));
    FX = AddEdit(ch, "xEdit");
    ch->addWidget(new QLabel(QStringLiteral("上下"), cartesian));
    FY = AddEdit(ch, "yEdit");
    ch->addWidget(new QLabel(QStringLiteral("前后"), cartesian));
    FZ = AddEdit(ch, "zEdit");
    auto* vector = new QWidget(FTabs);
    auto* vv = new QVBoxLayout(vector);
    auto* v1 = new QHBoxLayout;
    vv->addLayout(v1);
    // FTwoPoints and FLine share the vector page as parent, so Qt's auto-exclusive radio buttons
    // let only one of them be checked.
    FTwoPoints = new QRadioButton(QStringLiteral("绑定两点从"), vector);
    v1->addWidget(FTwoPoints);
    FButtonA = AddButton(v1, QString(), "ButtonA");
    v1->addWidget(new QLabel(QStringLiteral("至"), vector));
    FButtonB = AddButton(v1, QString(), "ButtonB");
    auto* v2 = new QHBoxLayout;
    vv->addLayout(v2);
    FLine = new QRadioButton(QStringLiteral("绑定线段"), vector);
    v2->addWidget(FLine);
    FButtonLine = AddButton(v2, QString(), "ButtonLine");
    v2->addStretch();
    // Pages are added as polar, cartesian, then vector. ToState casts the current index straight
    // to TAminateMoveTab, so this order has to match that enum. Tab 0 is the one PolarVisible
    // hides.
    FTabs->addTab(polar, QStringLiteral("极坐标"));
    FTabs->addTab(cartesian, QStringLiteral("直角坐标"));
    FTabs->addTab(vector, QStringLiteral("向量"));
    layout->addWidget(FTabs);
    connect(FButtonA, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindA(); }); });
    connect(FButtonB, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindB(); }); });
    connect(FButtonLine, &QPushButton::clicked, this, [this] { Act([&] { FDialog.BindLine(); }); });

    QHBoxLayout* h = Row(layout);
    h->addWidget(new QLabel(QStringLiteral("动画激活区间"), this));
    FMin = AddEdit(h, "EditMin");
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    FMax = AddEdit(h, "EditMax");
    h->addWidget(new QLabel(QStringLiteral("0～1"), this));
    h->addStretch();

    FCtrl = AddCtrlRow(Row(layout), QStringLiteral("动画控制器"), [this] { FDialog.NewCtrl(); });

    h = Row(layout);
    FObj = AddEdit(h, "EditAminateObj", 0);
    FObj->setReadOnly(true);
    FObj->setEnabled(false);
    connect(AddButton(h, QStringLiteral("绑定"), "BindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.Bind(); }); });
    connect(AddButton(h, QStringLiteral("副本绑定"), "CopyBindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.BindCopies(); }, true); });
    connect(AddButton(h, QStringLiteral("删除选定"), "RemoveButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.RemoveSelected(); }); });
    h = Row(layout);
    FPointOnly = new QCheckBox(QStringLiteral("只绑定点"), this);
    FClear = new QCheckBox(QStringLiteral("绑定时清除已有对象"), this);
    h->addWidget(FPointOnly);
    h->addWidget(FClear);
    h->addStretch();
    QPushButton* ok = AddButton(h, QStringLiteral("确定"), "BitBtnOk");
    connect(ok, &QPushButton::clicked, this, [this] { Commit([&] { return FDialog.Commit(); }); });
    connect(AddButton(h, QStringLiteral("关闭"), "BitBtnCancel"), &QPushButton::clicked, this,
            &QDialog::close);
    // Same name lookup as in the colour window. Here "BitBtnCancel" carries a different caption
    // but the same object name.
    SetOkCancel(ok, findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));
}

QWidget* TAminateMoveDialogView::FirstField() const
{
    // The first offset of the tab shown; the vector tab has only bindings.
    return FirstShown({FAngle, FX, FMin});
}

void TAminateMoveDialogView::EditAminateMove(TDAminateMove* animation)
{
    FDialog.EditAminateMove(animation);
    Open(true);
}

void TAminateMoveDialogView::ToState()
{
    TAminateMoveState& s = FDialog.State;
    s.Tab = TAminateMoveTab(FTabs->currentIndex());
    s.Edit1 = FAngle->text();
    s.Edit2 = FDistance->text();
    s.xEdit = FX->text();
    s.yEdit = FY->text();
    s.zEdit = FZ->text();
    // When neither radio button is checked, the vector kind maps to None.
    s.VectorKind = FTwoPoints->isChecked() ? TAminateMoveVector::TwoPoints
                   : FLine->isChecked()    ? TAminateMoveVector::Line
                                           : TAminateMoveVector::None;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    s.PointOnly = FPointOnly->isChecked();
    s.ClearBeforeBind = FClear->isChecked();
}

void TAminateMoveDialogView::FromState()
{
    const TAminateMoveState& s = FDialog.State;
    // Hides the polar tab when PolarVisible is false. The hidden tab keeps index 0, so Tab values
    // still match the page indexes.
    FTabs->setTabVisible(0, s.PolarVisible);
    FTabs->setCurrentIndex(int(s.Tab));
    SetText(FAngle, s.Edit1);
    SetText(FDistance, s.Edit2);
    SetText(FX, s.xEdit);
    SetText(FY, s.yEdit);
    SetText(FZ, s.zEdit);
    FTwoPoints->setChecked(s.VectorKind == TAminateMoveVector::TwoPoints);
    FLine->setChecked(s.VectorKind == TAminateMoveVector::Line);
    // The binding buttons show whatever labels the presenter puts in State.
    FButtonA->setText(s.ButtonA);
    FButtonB->setText(s.ButtonB);
    FButtonLine->setText(s.ButtonLine);
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FCtrl, FDialog.CtrlText());
    SetText(FObj, s.ObjText);
    FPointOnly->setChecked(s.PointOnly);
    FClear->setChecked(s.ClearBeforeBind);
}

// --- TAminateVisibleDialogView

TAminateVisibleDialogView::TAminateVisibleDialogView(QWidget* parent, TDialogServices& services,
                                                     TPickRouter& router,
                                                     std::function<void()> afterChange)
    : TAminateViewBase(parent, router, TPickSlot::VisibleAnimation, std::move(afterChange)),
      FDialog(services)
{
    setObjectName(QStringLiteral("AminateVisibleForm"));
    setWindowTitle(TAminateVisibleDialog::Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QHBoxLayout* h = Row(layout);
    h->addWidget(new QLabel(QStringLiteral("在区间"), this));
    FMin = AddEdit(h, "EditActiveMin");
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    FMax = AddEdit(h, "EditActiveMax");
    h->addWidget(new QLabel(QStringLiteral("时"), this));
    // FShow and FHide are the only radio buttons directly under this window, so they form one
    // auto-exclusive pair.
    FShow = new QRadioButton(QStringLiteral("显示"), this);
    FShow->setObjectName(QStringLiteral("RadioButton1"));
    FHide = new QRadioButton(QStringLiteral("隐藏"), this);
    FHide->setObjectName(QStringLiteral("RadioButton2"));
    h->addWidget(FShow);
    h->addWidget(FHide);
    h->addStretch();

    FCtrl = AddCtrlRow(Row(layout), QStringLiteral("动画控制器"), [this] { FDialog.NewCtrl(); });

    h = Row(layout);
    FObj = AddEdit(h, "EditAminateObj", 0);
    FObj->setReadOnly(true);
    FObj->setEnabled(false);
    connect(AddButton(h, QStringLiteral("绑定"), "BindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.Bind(); }); });
    connect(AddButton(h, QStringLiteral("添加绑定"), "AddBindButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.AddBind(); }); });
    connect(AddButton(h, QStringLiteral("删除选定"), "RemoveButton"), &QPushButton::clicked, this,
            [this] { Act([&] { FDialog.RemoveSelected(); }); });

    h = Row(layout);
    h->addStretch();
    QPushButton* ok = AddButton(h, QStringLiteral("确定"), "BitBtnOk");
    connect(ok, &QPushButton::clicked, this, [this] { Commit([&] { return FDialog.Commit(); }); });
    connect(AddButton(h, QStringLiteral("取消"), "BitBtnCancel"), &QPushButton::clicked, this,
            &QDialog::close);
    SetOkCancel(ok, findChild<QPushButton*>(QStringLiteral("BitBtnCancel")));
}

QWidget* TAminateVisibleDialogView::FirstField() const
{
    return FMin; // the interval
}

void TAminateVisibleDialogView::Show(TDAminateVisible* animation)
{
    FDialog.Show(animation);
    Open(true);
}

void TAminateVisibleDialogView::ToState()
{
    TAminateVisibleState& s = FDialog.State;
    s.EditActiveMin = FMin->text();
    s.EditActiveMax = FMax->text();
    // Only Show is stored; hidden is its negation.
    s.Show = FShow->isChecked();
}

void TAminateVisibleDialogView::FromState()
{
    const TAminateVisibleState& s = FDialog.State;
    SetText(FMin, s.EditActiveMin);
    SetText(FMax, s.EditActiveMax);
    // Both buttons are set, so exactly one is checked after a refresh, whichever value State.Show
    // holds.
    FShow->setChecked(s.Show);
    FHide->setChecked(!s.Show);
    SetText(FCtrl, FDialog.CtrlText());
    SetText(FObj, s.ObjText);
}

// --- TAminateGlobalView

TAminateGlobalView::TAminateGlobalView(QWidget* parent, TDialogServices& services,
                                       TPickRouter& router, std::function<void()> afterChange)
    : TAminateViewBase(parent, router, TPickSlot::GlobalAnimation, std::move(afterChange)),
      FDialog(services)
{
    setObjectName(QStringLiteral("AminateGlobalForm"));
    setWindowTitle(TAminateGlobalDialog::Caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FCtrl = AddCtrlRow(Row(layout), QStringLiteral("动画控制器:"), [this] { FDialog.NewCtrl(); });
    QHBoxLayout* h = Row(layout);
    h->addWidget(new QLabel(QStringLiteral("动画激活区间:"), this));
    FMin = AddEdit(h, "EditMin");
    h->addWidget(new QLabel(QStringLiteral("-"), this));
    FMax = AddEdit(h, "EditMax");
    h->addWidget(new QLabel(QStringLiteral("(0~1)"), this));
    h->addStretch();

    auto* group = new QGroupBox(QStringLiteral("方向"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* gh = new QHBoxLayout(group);
    FDirections = new QButtonGroup(this);
    // Each radio button's id is its index in Directions(), and State.Direction holds that index.
    for (int i = 0; i < TAminateGlobalDialog::Directions().size(); ++i) {
        auto* radio = new QRadioButton(TAminateGlobalDialog::Directions()[i], group);
        FDirections->addButton(radio, i);
        gh->addWidget(radio);
    }
    layout->addWidget(group);

    h = Row(layout);
    h->addWidget(new QLabel(QStringLiteral("转动角度/平移数值："), this));
    FAng = AddEdit(h, "EditAng");
    h->addWidget(new QLabel(QStringLiteral("度/单位"), this));
    h->addStretch();

    h = Row(layout);
    h->addStretch();
    QPushButton* ok = AddButton(h, QStringLiteral("确定"), "Button1");
    connect(ok, &QPushButton::clicked, this, [this] { Commit([&] { return FDialog.Commit(); }); });
    connect(AddButton(h, QStringLiteral("取消"), "Button2"), &QPushButton::clicked, this,
            &QDialog::close);
    SetOkCancel(ok, findChild<QPushButton*>(QStringLiteral("Button2")));
}

QWidget* TAminateGlobalView::FirstField() const
{
    return FMin; // the interval; the controller is picked on the view
}

void TAminateGlobalView::Show(TDAminateGlobal* animation)
{
    FDialog.Show(animation);
    Open(false);
}

void TAminateGlobalView::ToState()
{
    TAminateGlobalState& s = FDialog.State;
    s.EditMin = FMin->text();
    s.EditMax = FMax->text();
    s.EditAng = FAng->text();
    // checkedId is -1 when no direction is checked. Direction then keeps its last value rather
    // than becoming -1.
    if (FDirections->checkedId() >= 0)
        s.Direction = FDirections->checkedId();
}

void TAminateGlobalView::FromState()
{
    const TAminateGlobalState& s = FDialog.State;
    SetText(FCtrl, FDialog.CtrlText());
    SetText(FMin, s.EditMin);
    SetText(FMax, s.EditMax);
    SetText(FAng, s.EditAng);
    // button() returns null for an id with no radio button, such as -1 or one past the end of
    // Directions(). The checked radio button then stays as it was.
    if (QAbstractButton* button = FDirections->button(s.Direction))
        button->setChecked(true);
}

// --- TAminateListView

TAminateListView::TAminateListView(QWidget* parent, TDialogServices& services, TPickRouter& router,
                                   std::function<void()> afterChange)
    : TAminateViewBase(parent, router, TPickSlot::Count, std::move(afterChange)), FDialog(services)
{
    setObjectName(QStringLiteral("AminateListForm"));
    setWindowTitle(TAminateListDialog::Caption);
    // The list window sets its own font, which its child widgets inherit.
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(16);
    setFont(font);
    // The window is sized once, not fixed, so the grid can grow with it through its stretch factor
    // of 1.
    resize(kListWidth, kListHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    FGrid = new QTableWidget(0, 4, this);
    FGrid->setObjectName(QStringLiteral("StringGrid1"));
    FGrid->setHorizontalHeaderLabels(TAminateListDialog::Header());
    for (int i = 0; i < 4; ++i)
        FGrid->setColumnWidth(i, kColumnWidths[i]);
    FGrid->verticalHeader()->hide();
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ContiguousSelection allows only one block of rows, which is why ToState can treat the first
    // selected range as the whole selection.
    FGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells cannot be edited in place; times change only through the side panel.
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 paints through the timeline delegate. The delegate is parented to the grid, so the
    // grid deletes it.
    FGrid->setItemDelegateForColumn(0, new TTimelineDelegate(FGrid, FDialog));
    QPalette palette = FGrid->palette();
    palette.setColor(QPalette::Base, kCream);
    FGrid->setPalette(palette);
    layout->addWidget(FGrid, 1);
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // FSyncing is true while FromState rewrites the grid, and setRowCount and setCurrentCell
        // emit this signal. The guard stops half-updated cells from being fed back into State. A
        // row of -1 means the table has no current cell.
        if (FSyncing || row < 0)
            return;
        ToState();
        // A click in a time column selects the row through the presenter; a click on the name only
        // moves State.Row.
        if (column > 0)
            FDialog.SelectRow(row);
        else
            FDialog.State.Row = row;
        FromState();
    });
    // Selection changes are only written into State. FromState is not called here, so the panel
    // edits are not refreshed until the next action.
    connect(FGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FSyncing)
            ToState();
    });

    auto* panel = new QWidget(this);
    panel->setFixedWidth(kPanelWidth);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    // This helper captures locals by reference, which works only because it runs inside this
    // constructor. The connected slot copies action, so the slot stays valid after the constructor
    // returns.
    const auto button = [&](const QString& text, const char* name, auto action) {
        QPushButton* b = AddButton(v, text, name);
        connect(b, &QPushButton::clicked, this, [this, action] { Act([&] { action(); }, true); });
        return b;
    };
    button(QStringLiteral("按时间排序"), "Button1", [this] { FDialog.SortByTime(); });
    button(QStringLiteral("上移"), "ButtonMoveUp", [this] { FDialog.MoveUp(); });
    button(QStringLiteral("下移"), "ButtonMoveDown", [this] { FDialog.MoveDown(); });
    // Builds a label, an edit and a ▲/▼ pair that all call the same modify function. Finishing the
    // edit passes 0; the arrows pass ±kSpinStep, for example +0.01 from ▲.
    const auto spinEdit = [&](const QString& label, const char* name,
                              std::function<void(double)> modify) {
        v->addWidget(new QLabel(label, panel));
        auto* h = new QHBoxLayout;
        v->addLayout(h);
        QLineEdit* edit = AddEdit(h, name, 0);
        auto* up = new QToolButton(panel);
        up->setText(QStringLiteral("▲"));
        // The arrows take no focus. Clicking one therefore does not take focus from the edit,
        // which could also fire its editingFinished handler.
        up->setFocusPolicy(Qt::NoFocus);
        auto* down = new QToolButton(panel);
        down->setText(QStringLiteral("▼"));
        down->setFocusPolicy(Qt::NoFocus);
        h->addWidget(up);
        h->addWidget(down);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, modify] { Act([&] { modify(0); }, true); });
        connect(up, &QToolButton::clicked, this,
                [this, modify] { Act([&] { modify(kSpinStep); }, true); });
        connect(down, &QToolButton::clicked, this,
                [this, modify] { Act([&] { modify(-kSpinStep); }, true); });
        return edit;
    };
    FEdit1 =
        spinEdit(QStringLiteral("开始"), "Edit1", [this](double s) { FDialog.ModifyStart(s); });
    FEdit2 = spinEdit(QStringLiteral("结束"), "Edit2", [this](double s) { FDialog.ModifyEnd(s); });
    v->addWidget(new QLabel(QStringLiteral("时长"), panel));
    FEdit3 = AddEdit(v, "Edit3", 0);
    // The duration edit has no arrows. Finishing it calls ModifyEnd with a zero step.
    connect(FEdit3, &QLineEdit::editingFinished, this,
            [this] { Act([&] { FDialog.ModifyEnd(0); }, true); });
    button(QStringLiteral("批量设置时长"), "ButtonSetTime", [this] { FDialog.SetTime(); });
    button(QStringLiteral("起点错位"), "ButtonSomeStar", [this] { FDialog.Stagger(); });
    FCuowei = AddEdit(v, "EditCuowei", 0);
    // Finishing the EditCuowei edit calls ModifyStart with a zero step, the same call the start
    // edit makes.
    connect(FCuowei, &QLineEdit::editingFinished, this,
            [this] { Act([&] { FDialog.ModifyStart(0); }, true); });
    button(QStringLiteral("同时"), "ButtonSameTime", [this] { FDialog.SameTime(); });
    button(QStringLiteral("之后"), "ButtonAfter", [this] { FDialog.After(); });
    v->addStretch();
    QPushButton* ok = AddButton(v, QStringLiteral("确定"), "Button4");
    // OK here calls the presenter's Ok through Act, not through Commit as the other windows do.
    connect(ok, &QPushButton::clicked, this, [this] { Act([&] { FDialog.Ok(); }); });
    layout->addWidget(panel);
}

void TAminateListView::ShowListForm(TDAminateCtrl* ctrl)
{
    // Loads the controller's animations into the presenter, then opens the window.
    FDialog.ShowListForm(ctrl);
    Open(false);
}

void TAminateListView::ToState()
{
    TAminateListState& s = FDialog.State;
    s.Edit1 = FEdit1->text();
    s.Edit2 = FEdit2->text();
    s.Edit3 = FEdit3->text();
    s.EditCuowei = FCuowei->text();
    // With no current row, State.Row keeps its previous value.
    if (FGrid->currentRow() >= 0)
        s.Row = FGrid->currentRow();
    const QList<QTableWidgetSelectionRange> ranges = FGrid->selectedRanges();
    // Selecting rows 2 to 4 calls SelectRange(2, 4). With nothing selected, the selection
    // collapses to the current row, so SelTop = SelBottom = Row.
    if (!ranges.isEmpty())
        FDialog.SelectRange(ranges.first().topRow(), ranges.first().bottomRow());
    else
        s.SelTop = s.SelBottom = s.Row;
}

void TAminateListView::FromState()
{
    // FSyncing stays set for the whole refresh, so the constructor's handlers ignore the grid
    // signals raised below. It must be cleared at the end.
    FSyncing = true;
    const TAminateListState& s = FDialog.State;
    SetText(FEdit1, s.Edit1);
    SetText(FEdit2, s.Edit2);
    SetText(FEdit3, s.Edit3);
    SetText(FCuowei, s.EditCuowei);
    const int n = int(s.Rows.size());
    // Resizing only on a change leaves the table untouched when the row count is the same.
    if (FGrid->rowCount() != n)
        FGrid->setRowCount(n);
    for (int row = 0; row < n; ++row) {
        const TAminateListRow& r = s.Rows[std::size_t(row)];
        const QString texts[] = {r.Name, r.Start, r.End, r.Duration};
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem* item = FGrid->item(row, column);
            // Items are created lazily for rows added by setRowCount. Existing items are rewritten
            // only when their text changes.
            if (!item)
                FGrid->setItem(row, column, item = new QTableWidgetItem);
            if (item->text() != texts[column])
                item->setText(texts[column]);
        }
    }
    // The current cell and selection are restored only when the grid's current row differs from
    // State.Row, so a refresh keeps a selection the user just made.
    if (s.Row >= 0 && s.Row < n && FGrid->currentRow() != s.Row) {
        FGrid->setCurrentCell(s.Row, 0);
        // setCurrentCell can replace the selection with that single row. The State range, say rows
        // 1 to 3, is therefore reselected across all four columns.
        if (s.SelTop >= 0 && s.SelBottom >= s.SelTop) {
            FGrid->clearSelection();
            FGrid->setRangeSelected(QTableWidgetSelectionRange(s.SelTop, 0, s.SelBottom, 3), true);
        }
    }
    // An interval change need not alter any item text, so the viewport is repainted explicitly for
    // the delegate to redraw the bars.
    FGrid->viewport()->update();
    FSyncing = false;
}
