#include "model/Page.h"

#include "model/Label.h"

#include "model/DefaultTable.h"
#include "model/ViewContext.h"
#include "model/XmlValues.h"
#include "scene/GLMesh.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace {

// --- naming: each mode either appends apostrophes, walks an alphabet from the start
// letter (then numbers the start letter once the alphabet is used up), or numbers.

enum class TNaming { Apostrophes, Letters, Numbers };

struct TNameMode {
    const char16_t* mode;
    TNaming naming;
    const char16_t* alphabet;
};

struct TNameFamily {
    std::span<const TNameMode> modes;
    const char16_t* defaultMode;
    // Numbering may give the start name itself when it is free.
    bool bareNumber;
};

constexpr const char16_t* Capitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char16_t* Smalls = u"abcdefghijklmnopqrstuvwxyz";
constexpr const char16_t* Greek = u"αβγθφω";

constexpr TNameMode ObjectModes[] = {
    {u"A/", TNaming::Apostrophes, nullptr},
    {u"ABC", TNaming::Letters, Capitals},
    {u"abc", TNaming::Letters, Smalls},
    {u"A1A2A3", TNaming::Numbers, nullptr},
};
constexpr TNameMode VarModes[] = {
    {u"a/", TNaming::Apostrophes, nullptr},
    {u"abc", TNaming::Letters, Smalls},
    {u"角", TNaming::Letters, Greek},
    {u"a1a2a3", TNaming::Numbers, nullptr},
};
constexpr TNameFamily ObjectNames{ObjectModes, u"ABC", false};
constexpr TNameFamily VarNames{VarModes, u"abc", true};

// The names in use, as a naming asks about them: whether one is taken, and the smallest
// n >= 1 that makes prefix + n free.
struct TTaken {
    std::function<bool(const QString&)> Taken;
    std::function<int(const QString&)> FreeNumber;

    bool operator()(const QString& name) const { return Taken(name); }
};

// Answers the questions by looking each name up.
TTaken LookUp(std::function<bool(const QString&)> taken)
{
    auto freeNumber = [taken](const QString& prefix) {
        int n = 1;
        while (taken(prefix + QString::number(n)))
            ++n;
        return n;
    };
    return {std::move(taken), std::move(freeNumber)};
}

QString Numbered(const QString& start, bool bare, const TTaken& taken)
{
    if (bare && !taken(start))
        return start;
    return start + QString::number(taken.FreeNumber(start));
}

QString WithApostrophes(QString name, const TTaken& taken)
{
    while (taken(name))
        name += u'\'';
    return name;
}

// A start name that is no letter of the alphabet starts at its first letter.
QString FirstFreeLetter(const QString& start, QStringView alphabet, bool bare, const TTaken& taken)
{
    const qsizetype from = start.size() == 1 ? std::max<qsizetype>(alphabet.indexOf(start), 0) : 0;
    for (qsizetype i = from; i < alphabet.size(); ++i) {
        // The alphabets are constants: a letter is looked up without a copy.
        if (!taken(QString::fromRawData(alphabet.data() + i, 1)))
            return QString(alphabet[i]);
    }
    return Numbered(QString(alphabet[from]), bare, taken);
}

QString FreeName(const TNameFamily& family, const QString& start, const QString& pMode,
                 const TTaken& taken)
{
    const QString mode = pMode.isEmpty() ? QString::fromUtf16(family.defaultMode) : pMode;
    const auto it =
        std::ranges::find_if(family.modes, [&](const TNameMode& m) { return mode == m.mode; });
    if (it == family.modes.end())
        return {};
    switch (it->naming) {
    case TNaming::Apostrophes:
        return WithApostrophes(start, taken);
    case TNaming::Letters:
        return FirstFreeLetter(start, QStringView(it->alphabet), family.bareNumber, taken);
    case TNaming::Numbers:
        return Numbered(start, family.bareNumber, taken);
    }
    return {};
}

// Runs one object's step of a pass; answers the error text when it failed.
template <class Step>
std::optional<QString> Attempt(Step step)
{
    try {
        step();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

TPage::TPage(TViewContext* view)
    : FView(view), FBackGroundColor(FromQColor(view->Parts().Buffer.BackgroundColor))
{
}

TPage::~TPage()
{
    DeleteALL();
}

int TPage::IndexOf(const TShapeObj* obj) const
{
    if (!HasObj(obj))
        return -1;
    if (!FIndexValid)
        Renumber();
    return obj->FIndex;
}

void TPage::Renumber() const
{
    // A pass of RemoveWhere may leave empty slots until it compacts the list.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i])
            FItems[i]->FIndex = int(i);
    FIndexValid = true;
}

TShapeObj* TPage::Add(TShapeObj* Item)
{
    Q_ASSERT(Item && Item->FOwner == this && !Item->FListed);
    Insert(Item, Loading ? -1 : Item->AddPosition());
    if (Item->IsMeasure())
        Param.push_back(Item);
    MarkModified();
    if (!Loading && OnBackup)
        OnBackup(Item->AddNote());
    return Item;
}

void TPage::Exchange(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= Count() || j >= Count())
        return;
    std::swap(FItems[std::size_t(i)], FItems[std::size_t(j)]);
    ++FListRevision;
    FItems[std::size_t(i)]->FIndex = i;
    FItems[std::size_t(j)]->FIndex = j;
    MarkModified();
}

void TPage::Insert(TShapeObj* item, int index)
{
    ++FListRevision;
    item->FListed = true;
    for (TKindCount& kind : FKindCounts)
        kind.Count += kind.IsOfKind(item) ? 1 : 0;
    ++FClassCounts[std::type_index(typeid(*item))];
    if (FNames)
        FNames->Add(item->FText);
    if (index == -1 || index >= Count()) {
        item->FIndex = Count();
        FItems.push_back(item);
        return;
    }
    FItems.insert(FItems.begin() + std::max(index, 0), item);
    FIndexValid = false;
}

TReadingView TPage::ReadingView() const
{
    return {D2D3, YUp, isLeftAxe, FView->PixPerUnit()};
}

void TPage::MarkModified()
{
    ++FSeenChanges;
    Modified = true;
    if (OnDocumentModified)
        OnDocumentModified();
}

int TPage::RemoveWhere(const std::function<bool(TShapeObj&)>& doomed)
{
    // Survivors move down to [0, kept); a freed object's slot is cleared before it is
    // freed, so the list never holds a freed pointer. So are its entries in Param and the
    // selection, which are closed up once at the end: taking each out at once would cost
    // their length for every object freed.
    std::unordered_map<const TShapeObj*, std::size_t> paramAt, selectedAt;
    bool indexed = false;
    const auto clearEntries = [&](TShapeObj* obj) {
        if (!obj->IsMeasure() && !obj->FSelected)
            return;
        if (!indexed) {
            for (std::size_t i = 0; i < Param.size(); ++i)
                paramAt.try_emplace(Param[i], i);
            for (std::size_t i = 0; i < SelectList.size(); ++i)
                selectedAt.try_emplace(SelectList[i], i);
            indexed = true;
        }
        if (const auto it = paramAt.find(obj); it != paramAt.end())
            Param[it->second] = nullptr;
        if (const auto it = selectedAt.find(obj); it != selectedAt.end())
            SelectList[it->second] = nullptr;
    };
    std::size_t kept = 0;
    int removed = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        TShapeObj* obj = FItems[i];
        if (doomed(*obj)) {
            FItems[i] = nullptr;
            clearEntries(obj);
            Free(obj, false);
            ++removed;
        } else {
            FItems[kept++] = obj;
        }
    }
    FItems.resize(kept);
    if (indexed) {
        std::erase(Param, nullptr);
        std::erase(SelectList, nullptr);
    }
    if (removed > 0)
        FIndexValid = false;
    return removed;
}

void TPage::Free(TShapeObj* obj, bool takeOutOfLists)
{
    ++FListRevision;
    for (TKindCount& kind : FKindCounts)
        kind.Count -= kind.IsOfKind(obj) ? 1 : 0;
    if (FNames)
        FNames->Remove(obj->FText);
    obj->FListed = false;
    --FClassCounts[std::type_index(typeid(*obj))];
    FIndexValid = false;
    // Searched from the back: a failed read frees the objects from the last one.
    const bool selected = std::exchange(obj->FSelected, false);
    if (selected && takeOutOfLists) {
        if (const auto it = std::find(SelectList.rbegin(), SelectList.rend(), obj);
            it != SelectList.rend())
            SelectList.erase(std::next(it).base());
    }
    if (takeOutOfLists && obj->IsMeasure())
        if (const auto it = std::find(Param.rbegin(), Param.rend(), obj); it != Param.rend())
            Param.erase(std::next(it).base());
    delete obj;
}

void TPage::DeleteSelected()
{
    if (!SelectList.empty() && OnBeforeObjectsLeave)
        OnBeforeObjectsLeave();
    // The selection is emptied first, so freeing each selected object does not search it.
    const std::vector<TShapeObj*> selection = std::move(SelectList);
    SelectList.clear();
    for (TShapeObj* obj : selection)
        if (!obj->FListed)
            obj->FSelected = false;
    RemoveWhere([](TShapeObj& obj) { return obj.FSelected; });
    CheckValid();
    MarkModified();
    StopClockWhenIdle();
}

void TPage::StopClockWhenIdle()
{
    // A playing object that kept the frame clock running may be gone.
    if (FView->Parts().GLCadencer11.Enabled())
        FView->SetGLCadencerEnable();
}

void TPage::CheckValid()
{
    // Valid only ever turns false as objects go, so repeating front-to-back passes until
    // one frees nothing removes the same objects as restarting from the end after each.
    while (RemoveWhere([](TShapeObj& obj) { return !obj.Valid(); }) > 0) {
    }
}

void TPage::DeleteALL()
{
    if (!FItems.empty() && OnBeforeObjectsLeave)
        OnBeforeObjectsLeave();
    for (TShapeObj* obj : SelectList)
        obj->FSelected = false;
    SelectList.clear();
    Param.clear();
    FNames.reset();
    while (!FItems.empty()) {
        TShapeObj* obj = FItems.back();
        FItems.pop_back();
        Free(obj);
    }
    FIndexValid = true;
    StopClockWhenIdle();
}

void TPage::Close()
{
    Active = false;
    DeleteALL();
    RefusedPictures.Clear();
    Modified = false;
}

void TPage::UnSelectALL()
{
    // Emptied first, so each object's SetSelected(false) finds nothing to search.
    const std::vector<TShapeObj*> selection = std::move(SelectList);
    SelectList.clear();
    for (TShapeObj* obj : selection)
        obj->SetSelected(false);
}

TShapeObj* TPage::Selected(const QString& ShapeClassName, int Index) const
{
    for (TShapeObj* obj : SelectList)
        if (ShapeClassName == QLatin1String(obj->ClassName()) && --Index == 0)
            return obj;
    return nullptr;
}

TShapeObj* TPage::HasObj(const TShapeObj* ShapeObj) const
{
    if (!ShapeObj || !ShapeObj->FListed || ShapeObj->FOwner != this)
        return nullptr;
    return const_cast<TShapeObj*>(ShapeObj);
}

TShapeObj* TPage::LastObj(const std::type_info& findClass) const
{
    // Most new objects are the first of their class on the page (every point's and
    // line's own label, for one): those need no scan.
    if (const auto it = FClassCounts.find(std::type_index(findClass));
        it == FClassCounts.end() || it->second == 0)
        return nullptr;
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        const TShapeObj& obj = **it;
        if (typeid(obj) == findClass)
            return *it;
    }
    return nullptr;
}

int TPage::KindCount(const std::type_info& kind, bool (*isOfKind)(const TShapeObj*)) const
{
    const std::type_index key(kind);
    const auto it =
        std::ranges::find_if(FKindCounts, [&](const TKindCount& k) { return k.Kind == key; });
    if (it != FKindCounts.end())
        return it->Count;
    int count = 0;
    for (const TShapeObj* obj : FItems)
        count += obj && isOfKind(obj) ? 1 : 0;
    FKindCounts.push_back({key, isOfKind, count});
    return count;
}

int TPage::IndexStrof(const QString& ObjTxt) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Text() == ObjTxt)
            return i;
    return -1;
}

int TPage::IndexofTrace(const QString& AVarName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsTrace() && Items(i)->DisplayText() == AVarName)
            return i;
    return -1;
}

int TPage::IndexofParam(const QString& AVarName) const
{
    const auto it = std::ranges::find_if(
        Param, [&](const TShapeObj* obj) { return obj && obj->ParamName() == AVarName; });
    return it == Param.end() ? -1 : int(it - Param.begin());
}

QString TPage::GetDefaultValue(const QString& key, const TShapeObj* obj) const
{
    return ::GetDefaultValue(key, obj && obj->DefaultBrushIsWhite());
}

std::vector<int> TPage::StoredIndexes(const QString& text) const
{
    TXmlValues values;
    values.BaseIndex = BaseIndex;
    return values.IndexList(text);
}

TNameIndex& TPage::Names() const
{
    if (!FNames) {
        FNames = std::make_unique<TNameIndex>();
        for (const TShapeObj* obj : FItems)
            FNames->Add(obj->FText);
    }
    return *FNames;
}

void TPage::TextChanged(const QString& from, const QString& to)
{
    if (from == to)
        return;
    ++FSeenChanges;
    if (FNames)
        FNames->Rename(from, to);
}

// Object names are looked up in the page's index of names, so naming a new object costs
// the same however many objects the page holds. Trace and variable names are fewer: the
// names in use are collected once per call.
QString TPage::GiveName(const QString& StarName, const QString& pMode) const
{
    TNameIndex& names = Names();
    return FreeName(ObjectNames, StarName, pMode,
                    {[&names](const QString& name) { return names.Contains(name); },
                     [&names](const QString& prefix) { return names.FreeNumber(prefix); }});
}

QString TPage::GiveTraceName(const QString& StarName, const QString& pMode) const
{
    QSet<QString> used;
    for (const TShapeObj* obj : FItems)
        if (obj->IsTrace())
            used.insert(obj->DisplayText());
    return FreeName(ObjectNames, StarName, pMode,
                    LookUp([&used](const QString& name) { return used.contains(name); }));
}

QString TPage::GiveVarName(const QString& StarName, const QString& pMode) const
{
    QSet<QString> used;
    for (const TShapeObj* obj : Param)
        if (obj)
            used.insert(obj->ParamName());
    return FreeName(VarNames, StarName, pMode,
                    LookUp([&used](const QString& name) { return used.contains(name); }));
}

void TPage::ClearCloneObjRefer()
{
    for (TShapeObj* obj : FItems)
        if (obj->IsPoint())
            obj->CloneObj.Reset();
}

TShapeObj* TPage::Hit(int Intx, int Inty) const
{
    for (TShapeObj* obj : FItems)
        if (TShapeObj* answer = obj->Hit(Intx, Inty))
            return answer;
    return nullptr;
}

TShapeObj* TPage::hit(int lx, int ly, int rx, int ry, bool)
{
    TShapeObj* answer = nullptr;
    for (TShapeObj* obj : FItems) {
        if (!obj->IsPanel())
            continue;
        answer = obj->hit(lx, ly, rx, ry);
        if (answer)
            answer->SetSelected(true);
    }
    return answer;
}

TPage::TPassScope::TPassScope(const TPage& page) : FPage(page)
{
    ++FPage.FPassDepth;
}

TPage::TPassScope::~TPassScope()
{
    if (--FPage.FPassDepth == 0)
        FPage.FShared.clear();
}

void TPage::UpdateProperty()
{
    const TPassScope pass(*this);
    FScaledFor = View().PixPerUnit();
    for (int i = 0; i < Count(); ++i) {
        TShapeObj* obj = Items(i);
        if (Attempt([obj] { obj->UpdateProperty(); }))
            View().ReportError(QLatin1String(obj->ClassName()));
    }
}

void TPage::Draw()
{
    const TPassScope pass(*this);
    if (const float scale = View().PixPerUnit(); scale != FScaledFor) {
        FScaledFor = scale;
        for (int i = 0; i < Count(); ++i) {
            TShapeObj* obj = Items(i);
            if (const auto error = Attempt([obj] { obj->FollowScale(); }))
                Report(QStringLiteral("%1: %2").arg(QLatin1String(obj->ClassName()), *error));
        }
    }
    DrawXYZView();
    for (int i = 0; i < Count(); ++i) {
        TShapeObj* obj = Items(i);
        if (const auto error = Attempt([obj] { obj->Draw(); }))
            Report(QStringLiteral("%1: %2").arg(QLatin1String(obj->ClassName()), *error));
    }
    // What the pass changed is shown: the view paints once the current event is handled.
    View().Repaint();
}

void TPage::DrawXYZView()
{
    TViewScene& parts = View().Parts();
    if (!parts.GLDummyPrj->Visible)
        return;
    for (TGLLines* lines : {parts.ProjectLinesX, parts.ProjectLinesY, parts.ProjectLinesZ})
        lines->ClearNodes();
    // Curve shadows of an earlier 3D view would otherwise stay on in 2D.
    parts.GLDummyPrjTrace->DeleteChildren();
    if (is2D())
        return;
    TThreeViews views{xyzView, parts.ProjectLinesX, parts.ProjectLinesY, parts.ProjectLinesZ,
                      parts.GLDummyPrjTrace};
    for (const TShapeObj* obj : FItems)
        if (obj->Visible())
            obj->ProjectThreeViews(views);
}

void TPage::Report(const QString& text)
{
    // A broken object fails on every draw; its error is shown once per page life.
    if (FReported.contains(text))
        return;
    FReported.insert(text);
    View().ReportError(text);
}

TGLBaseSceneObject* TPage::CurrentDummy() const
{
    return View().Parts().GLDummy3D;
}

TGLBaseSceneObject* TPage::CurrentDummyLine() const
{
    return View().Parts().GLDummyBase;
}

TGLMesh* TPage::CreatePolyGon() const
{
    auto* polygon = new TGLMesh(CurrentDummy());
    polygon->EditMaterial().BlendingMode = TGLBlendingMode::Transparency;
    polygon->EditMaterial().FaceCulling = TGLFaceCulling::NoCull;
    return polygon;
}

void TPage::SetBackGroundColor(TColor colour)
{
    FBackGroundColor = colour;
    TViewScene& parts = View().Parts();
    parts.Buffer.BackgroundColor = ToQColor(colour);
    parts.GLXYZGrid1->LineColor = colour == clBlack ? QVector4D(0.25f, 0.25f, 0.25f, 1.0f)
                                                    : QVector4D(0.91f, 0.76f, 0.65f, 1.0f);
}

TVector3f TPage::MoveSmallToDistance(const TVector3f& pv, const TGLBaseSceneObject& base,
                                     double dist) const
{
    const TVector4f eye = View().Parts().GLCamera1->AbsolutePosition();
    const TVector3f c = base.AbsoluteToLocal(eye).toVector3D();
    return pv + float(dist) * (pv - c).normalized();
}

TVector4f TPage::MoveSmallToDistance(const TVector4f& pv, const TGLBaseSceneObject& base) const
{
    return TVector4f(MoveSmallToDistance(pv.toVector3D(), base, 0.1), pv.w());
}
