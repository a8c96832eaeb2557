/*
 * Drives animations from a HUD panel with a play/pause button and a knob on a track, where the
 * knob's position shows the controller's value in 0..1. It also defines TDVar, a measure that maps
 * that value onto a range of its own. Each frame the panel sprite's progress handler calls
 * UpdateValue, which moves value either toward a target set by RunTo or around the loop interval
 * MinValue..MaxValue according to LoopMode, then moves the knob sprite. A press on the button
 * toggles running, and a press on the knob starts a drag that sets value from x. Animations and
 * variables bound to a controller are found through one index that the page shares, and the
 * controller stacks its visible animations under the panel and redraws them.
 */
#include "objects/animation/AminateCtrl.h"

#include "model/Page.h"
#include "model/ViewContext.h"
#include "objects/animation/Aminate.h"
#include "scene/GLHUD.h"
#include "scene/GLMaterial.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Material names for the panel while stopped (play symbol) and while running (pause symbol), for
// the knob and for the three button pictures; PaintAnimationTextures paints them into the library.
const QString MatPlay = QStringLiteral("AminateCtrPlay");
const QString MatPause = QStringLiteral("AminateCtrPause");
const QString MatKnob = QStringLiteral("AminateCtrPos");
const QString MatButtonUp = QStringLiteral("BottonUp");
const QString MatButtonDown = QStringLiteral("BottonDown");
const QString MatButtonLeft = QStringLiteral("ButtonLeft");

// The play/pause button, relative to Left and Top (inclusive bounds).
constexpr int ButtonLeft = 5, ButtonRight = 25, ButtonTop = 6, ButtonBottom = 26;
// The knob's hit area around its centre, and its rows relative to Top.
constexpr int KnobReach = 8, KnobTop = 7, KnobBottom = 23;
// The row of the track, of the triangle's tip and of the knob's centre, counted from Top.
constexpr int PanelMiddle = 12;
// The knob moves only when it moved by more than this many pixels.
constexpr double KnobSlack = 0.01;
// A run to a target ends this close to it.
constexpr double TargetSlack = 0.0001;
// Animations stack under the panel, one line apart.
constexpr int StackFirst = 32, StackStep = 22;
// Added to what CaculateTop gives for the page's panels when a controller is placed new.
constexpr int TopGap = 20;
// Texture sizes of the button pictures.
constexpr int ButtonBodyWidth = 100, ButtonHeight = 30, ButtonCapWidth = 15;

// Rounded halves to even, safe for any double.
int RoundHalfEven(double v)
{
    // Non-finite input gives 0, and the clamp keeps the int conversion from overflowing.
    return std::isfinite(v) ? int(std::nearbyint(std::clamp(v, -1e9, 1e9))) : 0;
}

// The picture starts fully transparent, so the corners the rounded shapes leave unpainted blend
// away.
QImage NewImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The controller's panel: a rounded frame, the track and the play or pause symbol.
QImage PanelImage(bool playing)
{
    QImage image = NewImage(TDAminateCtrl::PanelWidth, TDAminateCtrl::PanelHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, TDAminateCtrl::PanelHeight);
    fill.setColorAt(0, QColor(250, 250, 250));
    fill.setColorAt(1, QColor(205, 212, 222));
    p.setBrush(fill);
    p.setPen(QPen(QColor(110, 120, 135), 1));
    p.drawRoundedRect(
        QRectF(0.5, 0.5, TDAminateCtrl::PanelWidth - 1.0, TDAminateCtrl::PanelHeight - 1.0), 6, 6);
    // The track.
    p.setPen(QPen(QColor(90, 90, 100), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(33, PanelMiddle), QPointF(188, PanelMiddle));
    // The symbol on the button.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 40));
    // While playing, the button shows two bars (pause); while stopped, it shows a triangle (play).
    if (playing) {
        p.drawRect(QRectF(9, 6, 4, 12));
        p.drawRect(QRectF(17, 6, 4, 12));
    } else {
        QPainterPath triangle;
        triangle.moveTo(9, 5);
        triangle.lineTo(22, PanelMiddle);
        triangle.lineTo(9, 19);
        triangle.closeSubpath();
        p.drawPath(triangle);
    }
    return image;
}

QImage KnobImage()
{
    const int s = TDAminateCtrl::KnobSize;
    QImage image = NewImage(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(s * 0.4, s * 0.35, s * 0.6);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(60, 110, 200));
    p.setBrush(fill);
    p.setPen(QPen(QColor(30, 60, 120), 1.5));
    // The ellipse is inset 4.5 px on every side, so the 1.5 px pen and the antialiasing stay
    // inside the KnobSize square.
    p.drawEllipse(QRectF(4.5, 4.5, s - 9.0, s - 9.0));
    return image;
}

QImage ButtonBodyImage(bool down)
{
    QImage image = NewImage(ButtonBodyWidth, ButtonHeight);
    QPainter p(&image);
    QLinearGradient fill(0, 0, 0, ButtonHeight);
    fill.setColorAt(0, down ? QColor(170, 180, 195) : QColor(250, 250, 252));
    fill.setColorAt(1, down ? QColor(225, 230, 238) : QColor(190, 200, 215));
    p.fillRect(image.rect(), fill);
    p.setPen(QColor(110, 120, 135));
    // Lines go along the top, the bottom and the right edge; the left edge gets none.
    p.drawLine(0, 0, ButtonBodyWidth, 0);
    p.drawLine(0, ButtonHeight - 1, ButtonBodyWidth, ButtonHeight - 1);
    p.drawLine(ButtonBodyWidth - 1, 0, ButtonBodyWidth - 1, ButtonHeight);
    return image;
}

QImage ButtonCapImage()
{
    QImage image = NewImage(ButtonCapWidth, ButtonHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, ButtonHeight);
    fill.setColorAt(0, QColor(250, 250, 252));
    fill.setColorAt(1, QColor(190, 200, 215));
    p.setBrush(fill);
    p.setPen(QPen(QColor(110, 120, 135), 1));
    QPainterPath cap;
    cap.moveTo(ButtonCapWidth, 0.5);
    // The arc's rectangle is twice the cap's width, so only its left half lies inside the image: a
    // half ellipse from the top through the left to the bottom, joined by a line from the start
    // point at the top right.
    cap.arcTo(QRectF(0.5, 0.5, 2.0 * ButtonCapWidth, ButtonHeight - 1.0), 90, 180);
    p.drawPath(cap);
    return image;
}

// The picture is painted only for a material that has none yet.
void SetTexture(TGLMaterialLibrary& library, const QString& name, QImage (*paint)(),
                TGLTextureMode mode)
{
    // A missing material is added first; one that already has a picture is left as it is, so
    // repeated calls paint each texture once per library.
    TGLMaterial& m = library.Find(name) ? *library.Find(name) : library.Add(name);
    if (!m.Texture.Image().isNull())
        return;
    m.Texture.SetImage(paint());
    m.Texture.Enabled = true;
    m.Texture.TextureMode = mode;
    m.BlendingMode = TGLBlendingMode::Transparency;
    m.FaceCulling = TGLFaceCulling::NoCull;
}

// The sprite names its material by library name, so changing LibMaterialName, as SetActive does,
// swaps the picture without making a new texture.
TGLHUDSprite* NewSprite(TGLBaseSceneObject* parent, const QString& material, float w, float h)
{
    auto* sprite = new TGLHUDSprite(parent);
    sprite->EditMaterial().LibMaterialName = material;
    sprite->EditMaterial().Texture.Enabled = true;
    sprite->SetSize(w, h);
    return sprite;
}

// The animations and the variables of a page by the controller they are bound to, in page
// order: every controller of a pass asks for its own, and the page shares one index.
struct TControllerBindings {
    // One pass over the page in page order; objects without a controller are left out, and each
    // list keeps page order.
    explicit TControllerBindings(const TPage& page)
    {
        for (TShapeObj* obj : page.Objects()) {
            if (auto* a = dynamic_cast<TDAminate*>(obj))
                if (const TDAminateCtrl* ctrl = a->AminateCtrl.Get())
                    Animations[ctrl].push_back(a);
            if (auto* v = dynamic_cast<TDVar*>(obj))
                if (const TDAminateCtrl* ctrl = v->AminateCtrl.Get())
                    Variables[ctrl].push_back(v);
        }
    }

    template <class T>
    static std::vector<T*> Of(const std::unordered_map<const TDAminateCtrl*, std::vector<T*>>& map,
                              const TDAminateCtrl* ctrl)
    {
        const auto it = map.find(ctrl);
        // A controller with nothing bound gets an empty list; a found list is returned as a copy.
        return it == map.end() ? std::vector<T*>() : it->second;
    }

    std::unordered_map<const TDAminateCtrl*, std::vector<TDAminate*>> Animations;
    std::unordered_map<const TDAminateCtrl*, std::vector<TDVar*>> Variables;
};

} // namespace

// Called by every controller's constructor. The panel and button pictures replace the surface
// colour, while the knob modulates it.
void PaintAnimationTextures(TGLMaterialLibrary& library)
{
    SetTexture(
        library, MatPlay, [] { return PanelImage(false); }, TGLTextureMode::Replace);
    SetTexture(
        library, MatPause, [] { return PanelImage(true); }, TGLTextureMode::Replace);
    SetTexture(library, MatKnob, KnobImage, TGLTextureMode::Modulate);
    SetTexture(
        library, MatButtonUp, [] { return ButtonBodyImage(false); }, TGLTextureMode::Replace);
    SetTexture(
        library, MatButtonDown, [] { return ButtonBodyImage(true); }, TGLTextureMode::Replace);
    SetTexture(library, MatButtonLeft, ButtonCapImage, TGLTextureMode::Replace);
}

// The index right after the controller and its visible bound animations. For example, a controller
// at index 4 with three animations, two of them visible, gives 4 + 2 + 1 = 7. With no controller,
// or one whose Index is negative, the result is -1.
int InsertBehindAnimations(const TDAminateCtrl* ctrl)
{
    if (!ctrl || ctrl->Index() < 0)
        return -1;
    int visible = 0;
    for (const TDAminate* a : ctrl->BoundAnimations())
        visible += a->Visible() ? 1 : 0;
    return ctrl->Index() + visible + 1;
}

// --- TDAminateCtrl

const QString TDAminateCtrl::RunOnce = QStringLiteral("运行一次");
const QString TDAminateCtrl::Forward = QStringLiteral("单向运动1");
const QString TDAminateCtrl::Backward = QStringLiteral("单向运动2");
const QString TDAminateCtrl::BackAndForth = QStringLiteral("往复运动");

TDAminateCtrl::TDAminateCtrl(TPage* owner, const std::type_info& cls) : TDPanel(owner, cls)
{
    SetText(owner->GiveName(QStringLiteral("动画控制"), QStringLiteral("A1A2A3")));
    TViewScene& parts = View().Parts();
    PaintAnimationTextures(parts.GLMaterialLibrary1);
    L->Font = parts.FontNormal;
    L->Pickable = true;
    SetBrushColor(clWhite);
    SetLeft(20);
    // One read from a page takes its place from its element (see TDPanel).
    if (!owner->Loading)
        SetTop(CaculateTop<TDPanel>(*owner) + TopGap);
    SetVisible(true);
    // The panel sprite's progress handler drives UpdateValue; the knob is a separate sprite that
    // UpdatePosPosition moves.
    GLHUDSprite = Own(NewSprite(CurrentDummy(), MatPlay, PanelWidth, PanelHeight));
    GLHUDSpritePos = Own(NewSprite(CurrentDummy(), MatKnob, KnobSize, KnobSize));
    GLHUDSprite->SetOnProgress(
        [this](double deltaTime, double newTime) { OnProgress(deltaTime, newTime); });
    Width = PanelWidth;
    Height = PanelHeight;
    PlaceSprites();
    // Forced, because oldpos says nothing yet about where the knob sprite stands.
    UpdatePosPosition(true);
}

TDAminateCtrl::~TDAminateCtrl()
{
    // The knob sprite is deleted before the panel sprite, the reverse of the order of creation.
    delete GLHUDSpritePos;
    delete GLHUDSprite;
}

TObjectMenu AminatePopupMenu()
{
    return {QStringLiteral("PopupMenuAminate"), {}};
}

TObjectMenu TDAminateCtrl::PopupMenu() const
{
    return AminatePopupMenu();
}

// The count of objects anywhere on the page for which InControllerBlock is true.
int TDAminateCtrl::AddPosition() const
{
    int n = 0;
    for (const TShapeObj* obj : Owner()->Objects())
        n += obj->InControllerBlock() ? 1 : 0;
    return n;
}

// Stopping also ends any run to a target. The panel material switches between the pause and play
// pictures, and the view's SetGLCadencerEnable is called on every change.
void TDAminateCtrl::SetActive(bool v)
{
    FActive = v;
    if (!v)
        PauseValueEnable = false;
    GLHUDSprite->EditMaterial().LibMaterialName = v ? MatPause : MatPlay;
    View().SetGLCadencerEnable();
}

// A non-finite target is refused with false. Others are clamped into 0..1, so RunTo(1.7) runs to
// 1, and the controller is started only when it is stopped.
bool TDAminateCtrl::RunTo(double target)
{
    if (!std::isfinite(target))
        return false;
    PauseValue = std::clamp(target, 0.0, 1.0);
    PauseValueEnable = true;
    if (!FActive)
        SetActive(true);
    return true;
}

// The bounds are inclusive: with Left 20 and Top 100, a press at x 25..45 and y 106..126 toggles
// running.
bool TDAminateCtrl::Clicked(int x, int y)
{
    const int l = Left(), t = Top();
    const bool hit =
        x >= l + ButtonLeft && x <= l + ButtonRight && y >= t + ButtonTop && y <= t + ButtonBottom;
    if (hit)
        SetActive(!FActive);
    return hit;
}

bool TDAminateCtrl::PickedPos(int x, int y)
{
    // The knob's centre x is DetlaLeft plus the rounded share value of the track span. The hit box
    // reaches KnobReach pixels to either side over rows KnobTop..KnobBottom, and the result stays
    // in pickingPos for the drags that follow.
    const int kx = Left() + DetlaLeft + RoundHalfEven((DetlaRight - DetlaLeft) * value);
    pickingPos = x >= kx - KnobReach && x <= kx + KnobReach && y >= Top() + KnobTop &&
                 y <= Top() + KnobBottom;
    return pickingPos;
}

void TDAminateCtrl::PosCloseTo(int x, int)
{
    const int from = Left() + DetlaLeft, to = Left() + DetlaRight;
    // std::max keeps the clamp's bounds ordered when the track is reversed, and such a track gives
    // value 0. For example, with Left 20, DetlaLeft 30 and DetlaRight 190, x 130 gives
    // (130-50)/160 = 0.5. The y coordinate is ignored.
    const int at = std::clamp(x, from, std::max(from, to));
    value = to > from ? double(at - from) / (to - from) : 0.0;
    UpdatePosPosition(false);
}

TShapeObj::TPressAnswer TDAminateCtrl::TakePress(int x, int y, bool leftButton)
{
    // PickedPos runs only when the press missed the button, because || stops at the first true
    // result.
    if (leftButton && (Clicked(x, y) || PickedPos(x, y)))
        return TPressAnswer::Taken;
    return TPressAnswer::Ignored;
}

// A drag moves the knob only after a press that hit it; otherwise it returns false and the drag is
// not taken.
bool TDAminateCtrl::TakeDrag(int x, int y)
{
    if (!pickingPos)
        return false;
    PosCloseTo(x, y);
    return true;
}

void TDAminateCtrl::OnProgress(double deltaTime, double)
{
    UpdateValue(deltaTime);
}

void TDAminateCtrl::UpdateValue(double deltaTime)
{
    if (!FActive)
        return;
    // A duration that is not positive or not a number uses DefaultDuration. The rate is the
    // interval per second, so with interval 0..1 and duration 4 a frame moves 0.25 * deltaTime;
    // with MaxValue below MinValue the rate is negative.
    const double seconds = std::isfinite(duration) && duration > 0 ? duration : DefaultDuration;
    const double rate = (MaxValue - MinValue) / seconds;
    if (PauseValueEnable) {
        // A run to a target goes there even outside the loop interval; a run that cannot
        // move ends at once.
        if (!(value <= 1))
            value = 1;
        else if (value < 0)
            value = 0;
        // With a zero rate, value jumps straight to PauseValue, and RunStep then ends the run
        // because the distance is 0.
        if (!std::isfinite(rate) || rate == 0)
            value = PauseValue;
        // RunStep gets a distance that is never negative and picks the direction itself; a
        // non-finite deltaTime moves nothing.
        RunStep(std::abs(rate) * (std::isfinite(deltaTime) ? deltaTime : 0));
    } else {
        // The negated test also catches a NaN value and sets it to MaxValue.
        if (!(value <= MaxValue))
            value = MaxValue;
        else if (value < MinValue)
            value = MinValue;
        // The step is negative for a reversed interval; a non-finite step, such as one from a NaN
        // deltaTime, becomes 0.
        const double step = rate * deltaTime;
        LoopStep(std::isfinite(step) ? step : 0);
    }
    // This is a last resort, so that the knob and the bound objects never see a non-finite value.
    if (!std::isfinite(value))
        value = std::isfinite(MinValue) ? MinValue : 0;
    UpdatePosPosition(false);
}

void TDAminateCtrl::RunStep(double step)
{
    // Direction points toward the target. The run ends when value lands within TargetSlack or
    // overshoots: from 0.2 toward 0.5 with step 0.4, value reaches 0.6, (0.5-0.6)*1 < 0, so value
    // becomes 0.5 and the controller stops.
    Direction = value >= PauseValue ? -1 : 1;
    value += Direction * step;
    if (std::abs(value - PauseValue) < TargetSlack || (PauseValue - value) * Direction < 0) {
        value = PauseValue;
        PauseValueEnable = false;
        SetActive(false);
    }
    if (!FActive)
        PauseValueEnable = false;
    // Direction is turned at the interval's ends, so a later looped run heads back into the
    // interval.
    if (value >= MaxValue)
        Direction = -1;
    if (value <= MinValue)
        Direction = 1;
}

// Ends a RunOnce at an end with Direction pointing back, so the next start runs the other way,
// then refreshes the page's properties.
void TDAminateCtrl::StopAt(double end, int nextDirection)
{
    value = end;
    Direction = nextDirection;
    SetActive(false);
    Owner()->UpdateProperty();
}

// RunOnce stops at the end it heads for; Forward wraps from MaxValue to MinValue and Backward the
// other way; BackAndForth turns without clamping, so value may pass an end by one step until
// UpdateValue clamps it on the next frame. A LoopMode matching none of these leaves value
// unchanged.
void TDAminateCtrl::LoopStep(double step)
{
    if (LoopMode == RunOnce) {
        value += Direction * step;
        if (value >= MaxValue && Direction > 0)
            StopAt(MaxValue, -1);
        else if (value <= MinValue && Direction < 0)
            StopAt(MinValue, 1);
    } else if (LoopMode == Forward) {
        Direction = 1;
        value += step;
        if (value >= MaxValue)
            value = MinValue;
    } else if (LoopMode == Backward) {
        Direction = -1;
        value -= step;
        if (value <= MinValue)
            value = MaxValue;
    } else if (LoopMode == BackAndForth) {
        value += Direction * step;
        if (value >= MaxValue)
            Direction = -1;
        if (value <= MinValue)
            Direction = 1;
    }
}

// A non-finite value puts the knob at the start of the track.
double TDAminateCtrl::KnobX() const
{
    const double v = std::isfinite(value) ? value : 0;
    return Left() + DetlaLeft + (DetlaRight - DetlaLeft) * v;
}

// Unless forced, the knob sprite moves only when its x changed by more than KnobSlack since
// oldpos.
void TDAminateCtrl::UpdatePosPosition(bool ForceUpdate)
{
    const double x = KnobX();
    if (!ForceUpdate && !(std::abs(x - oldpos) > KnobSlack))
        return;
    GLHUDSpritePos->SetPosition(float(x), float(Top() + PanelMiddle), 0);
    oldpos = x;
}

// The panel sprite is positioned by its centre, Left plus half the width, while the label sits at
// the top-left corner; all three follow the controller's visibility.
void TDAminateCtrl::PlaceSprites()
{
    GLHUDSprite->SetPosition(Left() + PanelWidth / 2.0f, Top() + PanelHeight / 2.0f, 0);
    L->SetPosition(float(Left()), float(Top()), 0);
    L->Text = DisplayText();
    GLHUDSprite->Visible = Visible();
    GLHUDSpritePos->Visible = Visible();
    L->Visible = Visible();
}

// Width and Height are reset each time, so the panel keeps its fixed size. Then the bound
// animations are restacked and the knob is forced into place.
void TDAminateCtrl::UpdateProperty()
{
    Width = PanelWidth;
    Height = PanelHeight;
    PlaceSprites();
    UpdateChildAminateAlign();
    UpdatePosPosition(true);
}

std::vector<TDAminate*> TDAminateCtrl::BoundAnimations() const
{
    return TControllerBindings::Of(Owner()->Shared<TControllerBindings>()->Animations, this);
}

std::vector<TDVar*> TDAminateCtrl::BoundVariables() const
{
    return TControllerBindings::Of(Owner()->Shared<TControllerBindings>()->Variables, this);
}

// Visible animations go under the panel in page order: with Top 100, the first at 132 and the
// second at 154. Hidden ones take no line, each placed one is drawn at once, and AminateCount ends
// as the number placed.
void TDAminateCtrl::UpdateChildAminateAlign()
{
    int k = 0;
    for (TDAminate* a : BoundAnimations()) {
        if (!a->Visible())
            continue;
        a->SetTop(Top() + StackFirst + StackStep * k);
        a->SetLeft(Left());
        a->Draw();
        ++k;
    }
    AminateCount = k;
}

// The first animation's visibility decides the outcome: every bound animation takes its opposite,
// so a mixed list becomes uniform.
void TDAminateCtrl::InverseAminateVisible()
{
    const std::vector<TDAminate*> list = BoundAnimations();
    if (list.empty())
        return;
    const bool show = !list.front()->Visible();
    for (TDAminate* a : list)
        a->SetVisible(show);
}

void TDAminateCtrl::InverseVarVisible()
{
    const std::vector<TDVar*> list = BoundVariables();
    if (list.empty())
        return;
    const bool show = !list.front()->Visible();
    for (TDVar* v : list)
        v->SetVisible(show);
}

void TDAminateCtrl::InverseAminateTimeVisible()
{
    const std::vector<TDAminate*> list = BoundAnimations();
    if (list.empty())
        return;
    const bool show = !list.front()->showTime;
    for (TDAminate* a : list) {
        a->showTime = show;
        a->UpdateProperty();
    }
}

// Proposes the next window: it starts at the last bound animation's MaxValue and lasts as long as
// that one. A last window of 0.2..0.5 gives NewMin 0.5 and newdur 0.3; with no animations the
// result is 0 and 0.1.
void TDAminateCtrl::GetLastAminateMaxValue(double& NewMin, double& newdur) const
{
    NewMin = 0;
    newdur = 0.1;
    const std::vector<TDAminate*> list = BoundAnimations();
    if (list.empty())
        return;
    const TDAminate* last = list.back();
    NewMin = last->MaxValue;
    newdur = last->MaxValue - last->MinValue;
}

void TDAminateCtrl::XMLRead()
{
    TDPanel::XMLRead();
    Retrorse = ReadBool(QStringLiteral("Retrorse"), false);
    // An empty or missing LoopMode becomes BackAndForth; any other string is kept as it is.
    LoopMode = ReadKey(QStringLiteral("LoopMode"));
    if (LoopMode.isEmpty())
        LoopMode = BackAndForth;
    AminateMode = ReadKey(QStringLiteral("AminateMode"));
    ShowTrace = ReadBool(QStringLiteral("ShowTrace"), true);
    TraceColor = ReadColor(QStringLiteral("TraceColor"), clGreen);
    value = ReadFloat(QStringLiteral("Value"), 0);
    MaxValue = ReadFloat(QStringLiteral("MaxValue"), 1);
    MinValue = ReadFloat(QStringLiteral("MinValue"), 0);
    duration = ReadFloat(QStringLiteral("Duration"), 0);
    // Direction is -1 when it is missing.
    Direction = ReadInteger(QStringLiteral("Direction"), -1);
    // Values that are no numbers would reach everything the controller drives.
    if (!std::isfinite(MinValue))
        MinValue = 0;
    if (!std::isfinite(MaxValue))
        MaxValue = 1;
    if (!std::isfinite(value))
        value = MinValue;
    // The size is not read but set to the panel's fixed size.
    Width = PanelWidth;
    Height = PanelHeight;
    PlaceSprites();
    UpdatePosPosition(true);
}

void TDAminateCtrl::XMLWrite(pugi::xml_node root)
{
    TDPanel::XMLWrite(root);
    WriteBool(QStringLiteral("Retrorse"), Retrorse, false);
    WriteString(QStringLiteral("LoopMode"), LoopMode);
    WriteString(QStringLiteral("AminateMode"), AminateMode);
    WriteBool(QStringLiteral("ShowTrace"), ShowTrace, true);
    WriteColor(QStringLiteral("TraceColor"), TraceColor, clGreen);
    WriteFloat(QStringLiteral("Value"), value, 0);
    WriteFloat(QStringLiteral("MaxValue"), MaxValue, 1);
    WriteFloat(QStringLiteral("MinValue"), MinValue, 0);
    WriteFloat(QStringLiteral("Duration"), duration, 0);
    WriteInteger(QStringLiteral("Direction"), Direction);
}

// --- TDVar

TDVar::TDVar(TPage* owner, const std::type_info& cls) : TDMeasure(owner, cls)
{
    SetDigit(2);
}

TDVar::TDVar(TPage* owner, TDAminateCtrl* pAminateCtrl, const QString& AVarName) : TDVar(owner)
{
    VarName = AVarName;
    AminateCtrl.Reset(pAminateCtrl);
    SetText(QStringLiteral("变量") + VarName);
}

// Clamps the controller's value into tMinValue..tMaxValue, with NaN counting as tMaxValue, and
// maps it linearly onto MinValue..MaxValue. With t 0.2..0.6 and range 10..30, value 0.5 gives 10 +
// 20*0.3/0.4 = 25. A zero t span acts as a step: below tMinValue gives MinValue, anything else
// MaxValue. With no controller the result is 0, and every result is kept in StoredValue.
double TDVar::DataValue() const
{
    double result = 0;
    if (const TDAminateCtrl* ctrl = AminateCtrl.Get()) {
        const double raw = ctrl->value;
        double v = raw;
        if (!(v < tMaxValue))
            v = tMaxValue;
        else if (v <= tMinValue)
            v = tMinValue;
        const double span = tMaxValue - tMinValue;
        if (span == 0)
            result = raw < tMinValue ? MinValue : MaxValue;
        else
            result = MinValue + (MaxValue - MinValue) * (v - tMinValue) / span;
    }
    StoredValue = result;
    return result;
}

// The inverse of DataValue, without clamping: with the numbers above, 25 gives 0.2 + 0.4*15/20 =
// 0.5. A zero data range gives tMinValue.
double TDVar::DataValueToAminateValue(double ADataValue) const
{
    const double range = MaxValue - MinValue;
    if (range == 0)
        return tMinValue;
    return tMinValue + (tMaxValue - tMinValue) * (ADataValue - MinValue) / range;
}

// The measure updates only while its controller is running.
void TDVar::OnProgress(double deltaTime, double newTime)
{
    if (const TDAminateCtrl* ctrl = AminateCtrl.Get(); ctrl && ctrl->Active())
        TDMeasure::OnProgress(deltaTime, newTime);
}

void TDVar::UpdateProperty()
{
    SetText(QStringLiteral("变量") + VarName);
    TDMeasure::UpdateProperty();
}

bool TDVar::Valid()
{
    return Valid(AminateCtrl);
}

int TDVar::AddPosition() const
{
    return InsertBehindAnimations(AminateCtrl.Get());
}

void TDVar::XMLRead()
{
    TDMeasure::XMLRead();
    AminateCtrl.Reset(ReadPointerKey<TDAminateCtrl>(QStringLiteral("AminateCtrl")));
    // A missing data range reads as 0..0, and a missing t window as 0..1.
    MaxValue = ReadFloat(QStringLiteral("MaxValue"), 0);
    MinValue = ReadFloat(QStringLiteral("MinValue"), 0);
    tMaxValue = ReadFloat(QStringLiteral("tMaxValue"), 1);
    tMinValue = ReadFloat(QStringLiteral("tMinValue"), 0);
}

void TDVar::XMLWrite(pugi::xml_node root)
{
    TDMeasure::XMLWrite(root);
    WriteReference(QStringLiteral("AminateCtrl"), AminateCtrl.Get());
    WriteFloat(QStringLiteral("MaxValue"), MaxValue, 0);
    WriteFloat(QStringLiteral("MinValue"), MinValue, 0);
    WriteFloat(QStringLiteral("tMaxValue"), tMaxValue, 1);
    WriteFloat(QStringLiteral("tMinValue"), tMinValue, 0);
}
