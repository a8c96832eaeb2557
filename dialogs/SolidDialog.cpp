/*
 * Presents the sizes, turn, scale and position of one existing solid of five exact kinds.
 * ShowSolid fills State from the solid and chooses the size fields by its exact type. Commit
 * parses every field before it writes the sizes back through a cast chosen by State.Kind, which
 * ShowSolid set from that same solid. Turn and roll reach the solid at once through SetTurnAng and
 * SetRollAng, Bind picks the reference point for a relative position, and Refresh closes the
 * dialog once the solid has gone.
 */
#include "dialogs/SolidDialog.h"

#include "codec/ValueText.h"
#include "objects/points/Point.h"
#include "objects/solids/Solids.h"

#include <cmath>

namespace {

// The base edge and the height of a pyramid are shown to this many decimals.
constexpr int kPyramidDecimals = 4;

QString Text(double v)
{
    return FloatToText(v);
}

// Builds one size field from a UTF-8 caption, a Latin-1 field name and the value as text.
TSolidSizeField Field(const char* label, const char* name, double value)
{
    return {QString::fromUtf8(label), QString::fromLatin1(name), Text(value)};
}

} // namespace

TSolidDialog::TSolidDialog(TDialogServices& services) : TDialogPresenter(services) {}

TDSolid* TSolidDialog::Solid() const
{
    return Resolve(FSolid);
}

TDPoint* TSolidDialog::Point() const
{
    return Resolve(FPoint);
}

// Gives the drop-down choices of a size field: 3 to 10 for a pyramid's first field, its side
// count, and 1 to 6 for every other field.
QStringList TSolidDialog::SizeItems(TSolidKind kind, int index)
{
    QStringList items;
    const bool sides = kind == TSolidKind::LengZhui && index == 0;
    for (int i = sides ? 3 : 1; i <= (sides ? 10 : 6); ++i)
        items << QString::number(i);
    return items;
}

// A null solid leaves the dialog as it was. State is reset first, so a solid of none of these
// kinds keeps empty sizes and the state's default kind.
void TSolidDialog::ShowSolid(TDSolid* solid)
{
    if (!solid)
        return;
    FSolid.Reset(solid);
    State = TSolidDialogState{};
    auto& sizes = State.Sizes;
    // The typeid test admits only the exact class, so a subclass of these kinds falls through
    // every branch instead of being shown as its base.
    if (auto* cube = dynamic_cast<TDCube*>(solid); cube && typeid(*solid) == typeid(TDCube)) {
        State.Kind = TSolidKind::Cube;
        State.PageCaption = QStringLiteral("长方体");
        sizes = {Field("长", "ComboBox1", cube->L), Field("宽", "ComboBox2", cube->w),
                 Field("高", "ComboBox3", cube->h)};
    } else if (auto* p = dynamic_cast<TDLengZhui*>(solid);
               p && typeid(*solid) == typeid(TDLengZhui)) {
        State.Kind = TSolidKind::LengZhui;
        State.PageCaption = QStringLiteral("正n棱锥");
        sizes = {{QStringLiteral("底面边数"), QStringLiteral("ComboBox4"), IntToText(p->n)},
                 Field("底面边长", "ComboBox5", RoundTo(p->a, kPyramidDecimals)),
                 Field("高", "ComboBox6", RoundTo(p->h, kPyramidDecimals))};
    } else if (auto* c = dynamic_cast<TDCylinder*>(solid);
               c && typeid(*solid) == typeid(TDCylinder)) {
        State.Kind = TSolidKind::Cylinder;
        State.PageCaption = QStringLiteral("圆柱(圆锥、圆台)");
        sizes = {Field("顶面半径", "ComboBox11", c->topR),
                 Field("底面半径", "ComboBox12", c->bottomR), Field("高", "ComboBox10", c->h)};
    } else if (auto* a = dynamic_cast<TDAnnulus*>(solid);
               a && typeid(*solid) == typeid(TDAnnulus)) {
        State.Kind = TSolidKind::Annulus;
        State.PageCaption = QStringLiteral("空心圆柱(台)");
        sizes = {Field("顶面半径", "ComboBoxTopOut", a->TopOutR),
                 Field("底面半径", "ComboBoxBottomOut", a->BottomOutR),
                 Field("顶面孔径", "ComboBoxTopIn", a->TopInR),
                 Field("底面孔径", "ComboBoxBottomIn", a->BottomInR),
                 Field("高", "ComboBoxH", a->h)};
    } else if (auto* s = dynamic_cast<TDSphere*>(solid); s && typeid(*solid) == typeid(TDSphere)) {
        State.Kind = TSolidKind::Sphere;
        State.PageCaption = QStringLiteral("球");
        sizes = {Field("半径", "ComboBox17", s->r)};
    }
    State.TurnAng = solid->TurnAng();
    State.RollAng = solid->RollAng();
    const TVector3f scale = solid->Scale();
    // Scale is shown as a rounded percent, so a factor of 1.5 shows as 150.
    State.ZoomX = int(std::nearbyint(scale.x() * 100.0));
    State.ZoomY = int(std::nearbyint(scale.y() * 100.0));
    State.ZoomZ = int(std::nearbyint(scale.z() * 100.0));
    // With a reference point, the fields show the stored offset dPosition from it. Without one,
    // they show the absolute position and Absolute is set.
    TDPoint* refer = Resolve(TShapeRef<TDPoint>(solid->Refer()));
    FPoint.Reset(refer);
    const TVector4f pos = refer ? solid->dPosition : solid->Position();
    State.Absolute = !refer;
    State.Edit1 = refer ? refer->Text() : QString();
    State.Editx = Text(pos.x());
    State.Edity = Text(pos.y());
    State.Editz = Text(pos.z());
}

// Applies an integer angle to the solid at once; empty or non-integer text is ignored.
// ChangedAtOnce is called only when the value differs from the solid's, so retyping the same angle
// does not call it.
void TSolidDialog::SetTurnAng(const QString& text)
{
    TDSolid* solid = Solid();
    if (text.isEmpty() || !solid)
        return;
    if (const auto v = ParseInteger(text)) {
        State.TurnAng = *v;
        if (*v != solid->TurnAng())
            ChangedAtOnce();
        solid->SetTurnAng(*v);
    }
}

void TSolidDialog::SetRollAng(const QString& text)
{
    TDSolid* solid = Solid();
    if (text.isEmpty() || !solid)
        return;
    if (const auto v = ParseInteger(text)) {
        State.RollAng = *v;
        if (*v != solid->RollAng())
            ChangedAtOnce();
        solid->SetRollAng(*v);
    }
}

// Makes the position relative to the selected point. The fields keep their numbers, which Commit
// then reads as an offset from that point.
void TSolidDialog::Bind()
{
    TDPoint* point = Page() ? Page()->Selected<TDPoint>(1) : nullptr;
    if (!point) {
        Message(QStringLiteral("请在画板选定一点"));
        return;
    }
    FPoint.Reset(point);
    State.Edit1 = point->Text();
    State.Absolute = false;
}

// Empty once the solid has gone; otherwise it is the note used both for changes kept on Cancel and
// for the commit.
QString TSolidDialog::KeptNote() const
{
    return Solid() ? QStringLiteral("修改多面体") : QString();
}

bool TSolidDialog::Refresh()
{
    if (Closed())
        return false;
    if (!Solid())
        Close();
    return !Closed();
}

bool TSolidDialog::Commit()
{
    if (!Refresh() || !Page())
        return false;
    TDSolid* solid = Solid();
    // Every size first, in the order of the page (the pyramid's sides as an integer).
    std::vector<double> sizes;
    int sides = 0;
    for (std::size_t i = 0; i < State.Sizes.size(); ++i) {
        const QString& text = State.Sizes[i].Text;
        if (State.Kind == TSolidKind::LengZhui && i == 0) {
            const auto n = ParseInteger(text);
            if (!n)
                return false;
            if (*n < kMinSides) {
                Message(QStringLiteral("底面边数不能少于3"));
                return false;
            }
            sides = *n;
            sizes.push_back(*n);
            continue;
        }
        const auto v = ParseFloat(text);
        if (!v)
            return false;
        sizes.push_back(*v);
    }
    TDPoint* point = Point();
    if (!State.Absolute && !point) {
        // Without a point there is nothing to be relative to.
        State.Edit1.clear();
        Message(QStringLiteral("请在画板选定一点"));
        return false;
    }
    // Each failed parse returns before BeginCommit, so a refused commit leaves the solid
    // untouched.
    const auto x = ParseFloat(State.Editx);
    if (!x)
        return false;
    const auto y = ParseFloat(State.Edity);
    if (!y)
        return false;
    const auto z = ParseFloat(State.Editz);
    if (!z)
        return false;

    BeginCommit();
    const auto f = [&](std::size_t i) { return float(sizes[i]); };
    // Each static_cast relies on State.Kind having been set by ShowSolid from this same solid's
    // exact type.
    switch (State.Kind) {
    case TSolidKind::Cube: {
        auto* cube = static_cast<TDCube*>(solid);
        cube->L = f(0), cube->w = f(1), cube->h = f(2);
        break;
    }
    case TSolidKind::LengZhui: {
        auto* p = static_cast<TDLengZhui*>(solid);
        p->n = sides, p->h = f(2), p->a = f(1);
        break;
    }
    case TSolidKind::Cylinder: {
        auto* c = static_cast<TDCylinder*>(solid);
        c->topR = f(0), c->bottomR = f(1), c->h = f(2);
        break;
    }
    case TSolidKind::Annulus: {
        auto* a = static_cast<TDAnnulus*>(solid);
        a->TopOutR = f(0), a->BottomOutR = f(1), a->TopInR = f(2), a->BottomInR = f(3), a->h = f(4);
        break;
    }
    case TSolidKind::Sphere:
        static_cast<TDSphere*>(solid)->r = f(0);
        break;
    case TSolidKind::None:
        break;
    }
    // A solid of no known kind keeps its sizes and is not updated.
    if (State.Kind != TSolidKind::None)
        solid->UpdateProperty();
    solid->dPosition = TVector4f(float(*x), float(*y), float(*z), 0);
    solid->AbsoluteXYZ = State.Absolute;
    // The percent fields become factors, so a ZoomX of 150 gives 1.5.
    solid->SetScale(TVector3f(float(State.ZoomX / 100.0), float(State.ZoomY / 100.0),
                              float(State.ZoomZ / 100.0)));
    solid->SetRefer(State.Absolute ? nullptr : point);
    // In relative mode the absolute position is the point's position plus the offset, so a point
    // at (1,2,0) with an offset of (0,0,3) gives (1,2,3). The offset's w of 0 leaves the point's w
    // as it was.
    solid->SetPosition(State.Absolute ? solid->dPosition : point->Position() + solid->dPosition);
    solid->Draw();
    RecordCommit(KeptNote()); // with the turn and tilt
    Close();
    return true;
}
