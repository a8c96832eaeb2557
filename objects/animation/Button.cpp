/*
 * Implements three kinds of button on one shared panel. Each button owns two HUD sprites, a left
 * cap and a body, plus a text label, and UpdateProperty sizes the button from the label's measured
 * width and then places all three. A press goes to TakePress, which calls the virtual Clicked. The
 * base Clicked switches the body to the pressed material, and each kind then acts on its targets;
 * ReleasePress switches it back. The show/hide and start/stop kinds keep lists of page objects
 * that are pruned of invalid entries before each use, while the value kind holds one reference to
 * a controller or a variable.
 */
#include "objects/animation/Button.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "scene/GLHUD.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

// Library material names, used as they stand: the body swaps between the first two on press and
// release, and the cap always shows the third.
const QString MatUp = QStringLiteral("BottonUp");
const QString MatDown = QStringLiteral("BottonDown");
const QString MatLeft = QStringLiteral("ButtonLeft");
// Only a caption font with exactly this name is centred on the body; any other font is
// right-aligned and widens the button by RightJustifiedExtra.
const QString CentredFont = QStringLiteral("Times New Roman");

// Pixel sizes. The construction and loaded sizes hold only until UpdateProperty, which derives the
// width from the caption and always sets ShownHeight.
constexpr int DefaultWidth = 120;
constexpr int ConstructionHeight = 35;
constexpr int ShownHeight = 30;
constexpr int FontSize = 16;
// Caption layout: pixels added round the caption, and more for right-justified fonts.
constexpr int CaptionMargin = 32;
constexpr int RightJustifiedExtra = 20;
// The body starts behind the cap; the cap is 15 pixels wide.
constexpr int BodyInset = 18;
constexpr float CapWidth = 15.0f;
// The cap is centred at Left + CapCentre. The body is centred at Left + BodyLeft + half its width
// + BodyShift, so at Width 120 the body is 102 wide and centred at Left + 68.
constexpr float CapCentre = 8.5f;
constexpr float BodyLeft = 15.0f;
constexpr float BodyShift = 2.0f;
// The caption's measured advance is scaled by font.Size / BitmapFontSize; for example, a 64-pixel
// advance at size 16 becomes 32, and adding CaptionMargin gives a width of 64 (84 when not
// centred).
constexpr float BitmapFontSize = 32.0f;
// A right-justified caption keeps this far from the body's right end.
constexpr float CaptionInset = 8.0f;

// The sprite is created under parent with texturing on, and the caller takes it.
TGLHUDSprite* NewSprite(TGLBaseSceneObject* parent, const QString& material)
{
    auto* sprite = new TGLHUDSprite(parent);
    sprite->EditMaterial().LibMaterialName = material;
    sprite->EditMaterial().Texture.Enabled = true;
    return sprite;
}

// The word of a caption: the user's own text, else what the list gives.
QString CaptionWord(const QString& userText, const QString& fallback)
{
    // Text made only of whitespace counts as empty, so the fallback is used.
    return userText.trimmed().isEmpty() ? fallback : userText;
}

} // namespace

// --- TDButton

TDButton::TDButton(TPage* owner, const std::type_info& cls)
    : TDPanel(owner, cls), GLHUDSprite(nullptr), GLHUDSpriteLeft(nullptr)
{
    TViewScene& parts = View().Parts();
    // The animation textures are painted into the library before the sprites that name those
    // materials are created.
    PaintAnimationTextures(parts.GLMaterialLibrary1);
    GLHUDSpriteLeft = Own(NewSprite(CurrentDummy(), MatLeft));
    // This is a fixed size for the cap until the first UpdateProperty re-sizes it to CapWidth by
    // ShownHeight.
    GLHUDSpriteLeft->SetSize(17.5f, 35.0f);
    GLHUDSpriteLeft->Pickable = false;
    GLHUDSprite = Own(NewSprite(CurrentDummy(), MatUp));
    SetText(owner->GiveName(QStringLiteral("按钮"), QStringLiteral("A1A2A3")));
    // The caption is drawn over the body, so it is made after it.
    delete L;
    L = Own(new TGLHUDText(CurrentDummy()));
    L->Font = parts.FontNormal;
    L->Font.Color = Qt::black;
    L->Alignment = TGLTextAlignment::Center;
    L->Layout = TGLTextLayout::Center;
    L->Pickable = true;
    SetDisplayText(QStringLiteral("重置"));
    // The label shows the display text right away; the caption size comes from the panel font set
    // just below.
    L->Text = DisplayText();
    TFont font = GetFont();
    font.Size = FontSize;
    SetFont(font);
    Width = DefaultWidth;
    Height = ConstructionHeight;
}

TDButton::~TDButton()
{
    delete GLHUDSprite;
    delete GLHUDSpriteLeft;
}

bool TDButton::HitBody(int x, int y) const
{
    // The comparisons are strict, so edge pixels miss, and the leftmost Height / 2 pixels form the
    // cap. With Left 100, Width 120 and Height 30, only x in (115, 220) hits.
    return x > Left() + Height / 2.0 && x < Left() + Width && y > Top() && y < Top() + Height;
}

bool TDButton::Clicked(int x, int y)
{
    const bool hit = HitBody(x, y);
    if (hit) {
        // Down stays true until unDown, which ReleasePress calls.
        GLHUDSprite->EditMaterial().LibMaterialName = MatDown;
        Down = true;
    }
    return hit;
}

void TDButton::unDown()
{
    // This runs on every release, whether or not the press hit, so the body is always left in the
    // up state.
    GLHUDSprite->EditMaterial().LibMaterialName = MatUp;
    Down = false;
}

TShapeObj::TPressAnswer TDButton::TakePress(int x, int y, bool)
{
    // A miss still answers that the button was picked, but without selecting it.
    return Clicked(x, y) ? TPressAnswer::Taken : TPressAnswer::PickedUnselected;
}

void TDButton::UpdateProperty()
{
    const TFont font = GetFont();
    // While selected, the caption gains a trailing asterisk, which is measured too, so the button
    // grows by its width.
    L->Text = DisplayText() + (CtrlObjSelected() ? QStringLiteral("*") : QString());
    L->Font = View().Parts().FontNormal;
    L->Font.Color = ToQColor(font.Color);
    SetLabelFontSizeByScale(*L, font.Size);
    const QFontMetricsF metrics(L->Font.ToQFont());
    const double w = metrics.horizontalAdvance(L->Text);
    // The width is the scaled caption advance, rounded to the nearest pixel, plus the margin; see
    // the example at BitmapFontSize.
    Width = int(std::lrint(w * font.Size / BitmapFontSize)) + CaptionMargin;
    const bool centred = font.Name == CentredFont;
    if (!centred)
        Width += RightJustifiedExtra;
    L->Alignment = centred ? TGLTextAlignment::Center : TGLTextAlignment::Right;
    Height = ShownHeight;
    // The body is the button width less the cap's share; the body, cap and caption all share the
    // vertical middle of the ShownHeight row.
    const float bodyWidth = float(Width - BodyInset);
    const float bodyX = Left() + BodyLeft + bodyWidth / 2 + BodyShift;
    const float middle = Top() + ShownHeight / 2.0f;
    GLHUDSprite->SetSize(bodyWidth, float(ShownHeight));
    GLHUDSprite->SetPosition(bodyX, middle, 0);
    GLHUDSpriteLeft->SetSize(CapWidth, float(ShownHeight));
    GLHUDSpriteLeft->SetPosition(Left() + CapCentre, middle, 0);
    // A right-aligned caption is anchored CaptionInset before the body's right end; at Width 120
    // that is Left + 68 + 51 - 8 = Left + 111.
    L->SetPosition(centred ? bodyX : bodyX + bodyWidth / 2 - CaptionInset, middle, 0);
    // The label and both sprites follow the panel's visibility on every pass.
    L->Visible = GLHUDSprite->Visible = GLHUDSpriteLeft->Visible = Visible();
}

void TDButton::XMLRead()
{
    TDPanel::XMLRead();
    // The size is reset after the panel's keys are read, and UpdateProperty then derives the real
    // width from the caption.
    Width = DefaultWidth;
    Height = ShownHeight;
    UpdateProperty();
}

// --- TDButtonVisible

TDButtonVisible::TDButtonVisible(TPage* owner, const std::type_info& cls) : TDButton(owner, cls) {}

void TDButtonVisible::SaveSelectObjToList()
{
    // Selected objects are appended, so an existing list is kept. SetText(false) then shows them
    // all, and the caption offers to hide them.
    for (TShapeObj* obj : Owner()->SelectList)
        ObjList.emplace_back(obj);
    SetText(false);
}

void TDButtonVisible::SetText(bool flag)
{
    // Invalid entries are removed first; with an empty list, the caption keeps its old text, but
    // the layout is still refreshed.
    Owner()->DeleteUnValidFromList(ObjList);
    if (!ObjList.empty()) {
        for (const TShapeRef<TShapeObj>& r : ObjList)
            r->SetVisible(!flag);
        // A single object is named by its own text; several objects get the generic word, unless
        // the user's text overrides both.
        const QString word = CaptionWord(UserText, ObjList.size() == 1 ? ObjList.front()->Text()
                                                                       : QStringLiteral("对象"));
        SetDisplayText((flag ? QStringLiteral("显示") : QStringLiteral("隐藏")) + word);
    }
    UpdateProperty();
}

bool TDButtonVisible::Clicked(int x, int y)
{
    // A miss changes no object.
    if (!TDButton::Clicked(x, y))
        return false;
    Owner()->DeleteUnValidFromList(ObjList);
    if (!ObjList.empty()) {
        // Only the first object's visibility is read. If it is shown, SetText(true) hides every
        // listed object, and the caption then offers to show them.
        SetText(ObjList.front()->Visible());
        for (const TShapeRef<TShapeObj>& r : ObjList)
            r->UpdateProperty();
    }
    return true;
}

bool TDButtonVisible::Valid()
{
    Owner()->DeleteUnValidFromList(ObjList);
    return !ObjList.empty();
}

void TDButtonVisible::XMLRead()
{
    TDButton::XMLRead();
    std::vector<TShapeObj*> objects;
    // References are stored as one string and resolved by the page into raw pointers, which are
    // then wrapped as references.
    Owner()->PointStringToArray(ReadKey(QStringLiteral("ObjList")), objects);
    ObjList.assign(objects.begin(), objects.end());
    UserText = ReadKey(QStringLiteral("UserText"));
}

void TDButtonVisible::XMLWrite(pugi::xml_node root)
{
    TDButton::XMLWrite(root);
    // The list is written with "-" as the separator, the form XMLRead parses back.
    WriteString(QStringLiteral("ObjList"),
                Owner()->PointArrayToString(ObjList, QStringLiteral("-")));
    WriteString(QStringLiteral("UserText"), UserText);
}

// --- TDButtonAminateCtrl

TDButtonAminateCtrl::TDButtonAminateCtrl(TPage* owner, const std::type_info& cls)
    : TDButton(owner, cls)
{
}

void TDButtonAminateCtrl::SaveSelectObjToList()
{
    // Objects in the selection that are not controllers are skipped.
    for (TShapeObj* obj : Owner()->SelectList)
        if (auto* ctrl = dynamic_cast<TDAminateCtrl*>(obj))
            ObjList.emplace_back(ctrl);
    // SetText(true) deactivates every listed controller, and the caption then offers to start
    // them.
    SetText(true);
}

void TDButtonAminateCtrl::SetText(bool flag)
{
    Owner()->DeleteUnValidFromList(ObjList);
    if (!ObjList.empty()) {
        for (const TShapeRef<TDAminateCtrl>& r : ObjList)
            r->SetActive(!flag);
        const QString word =
            CaptionWord(UserText, QString::number(ObjList.size()) + QStringLiteral("个"));
        SetDisplayText((flag ? QStringLiteral("启动") : QStringLiteral("停止")) + word);
    }
    UpdateProperty();
}

bool TDButtonAminateCtrl::Clicked(int x, int y)
{
    if (!TDButton::Clicked(x, y))
        return false;
    Owner()->DeleteUnValidFromList(ObjList);
    if (!ObjList.empty())
        SetText(ObjList.front()->Active());
    return true;
}

bool TDButtonAminateCtrl::Valid()
{
    Owner()->DeleteUnValidFromList(ObjList);
    return !ObjList.empty();
}

void TDButtonAminateCtrl::XMLRead()
{
    TDButton::XMLRead();
    Owner()->PointStringToArray(ReadKey(QStringLiteral("ObjList")), ObjList);
    UserText = ReadKey(QStringLiteral("UserText"));
}

void TDButtonAminateCtrl::XMLWrite(pugi::xml_node root)
{
    TDButton::XMLWrite(root);
    WriteString(QStringLiteral("ObjList"),
                Owner()->PointArrayToString(ObjList, QStringLiteral("-")));
    WriteString(QStringLiteral("UserText"), UserText);
}

// --- TDButtonValue

TDButtonValue::TDButtonValue(TPage* owner, const std::type_info& cls) : TDButton(owner, cls) {}

void TDButtonValue::SetButtonCtrl(TShapeObj* target)
{
    const bool usable = dynamic_cast<TDAminateCtrl*>(target) || dynamic_cast<TDVar*>(target);
    // Any other kind of object, or null, leaves the button with no target.
    FButtonCtrl.Reset(usable ? target : nullptr);
}

bool TDButtonValue::Clicked(int x, int y)
{
    if (!TDButton::Clicked(x, y))
        return false;
    // When HasObj finds no target, the click still counts as handled: the body looks pressed, and
    // nothing else happens.
    TShapeObj* target = Owner()->HasObj(FButtonCtrl.Get());
    if (!target)
        return true;
    TDAminateCtrl* ctrl = nullptr;
    double f = 0;
    if (auto* var = dynamic_cast<TDVar*>(target)) {
        // Taking min and max allows a reversed range. !(Value <= hi) also sends NaN to hi; for
        // example, with MinValue 10, MaxValue 0 and Value 12, Value becomes 10, and the clamped
        // Value is kept.
        const double lo = std::min(var->MinValue, var->MaxValue);
        const double hi = std::max(var->MinValue, var->MaxValue);
        if (!(Value <= hi))
            Value = hi;
        else if (Value < lo)
            Value = lo;
        ctrl = var->AminateCtrl.Get();
        // A variable without a controller keeps its clamped Value, but nothing moves.
        if (!ctrl)
            return true;
        f = var->DataValueToAminateValue(Value);
    } else {
        // A controller is driven directly on 0 to 1, with NaN taken as 1.
        if (!(Value <= 1))
            Value = 1;
        else if (Value < 0)
            Value = 0;
        ctrl = static_cast<TDAminateCtrl*>(target);
        f = Value;
    }
    // With AminateSetValue, the controller runs to f; otherwise it stops and jumps there.
    if (AminateSetValue) {
        ctrl->RunTo(f);
    } else {
        ctrl->SetActive(false);
        // A non-finite f leaves value unchanged, but the position is still refreshed.
        if (std::isfinite(f))
            ctrl->value = f;
        ctrl->UpdatePosPosition(false);
    }
    return true;
}

bool TDButtonValue::Valid()
{
    return Valid(FButtonCtrl);
}

void TDButtonValue::XMLRead()
{
    TDButton::XMLRead();
    SetButtonCtrl(ReadPointerKey<TShapeObj>(QStringLiteral("ButtonCtrl")));
    Value = ReadFloat(QStringLiteral("Value"), 0);
    AminateSetValue = ReadBool(QStringLiteral("AminateSetValue"), true);
    // This runs after TDButton::XMLRead's UpdateProperty, so a loaded value button stays 120 by 35
    // until the next property pass.
    Width = DefaultWidth;
    Height = ConstructionHeight;
}

void TDButtonValue::XMLWrite(pugi::xml_node root)
{
    TDButton::XMLWrite(root);
    WriteReference(QStringLiteral("ButtonCtrl"), FButtonCtrl.Get());
    // The defaults here match those in XMLRead, so default values round-trip.
    WriteFloat(QStringLiteral("Value"), Value, 0);
    WriteBool(QStringLiteral("AminateSetValue"), AminateSetValue, true);
}
