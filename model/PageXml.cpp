// The page's XML form: the root "Korvex" with the view attributes, one element per
// object in list order, and the two-pass reading that lets an object refer to objects
// behind it.

#include "model/Page.h"
#include "model/XmlValues.h"

#include "codec/CodePage.h"
#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "codec/ReadError.h"
#include "codec/ValueText.h"
#include "model/ClassFactory.h"
#include "model/PageWriter.h"
#include "model/ViewContext.h"
#include "model/XmlLineEnds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kRootName = "Korvex";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
// Deeper nesting than any page or document has; a file beyond it is damaged or hostile.
constexpr int kMaxNesting = 64;
// Elements that are read over without a word: the name labels of traces of older files,
// and the index list of the elementary graphs, which is no page object.
constexpr std::string_view kPassedOver[] = {"TDTextOnTrace", "TDOrderList"};

const QString kUnknownElements =
    QStringLiteral("文件中包含不可识别的元素，可能是由更高版本的软件创建的，建议升级到最新版");

// The four rotation vectors of the view: stems of the root attributes and their nodes.
struct TRotationVector {
    const char* Stem;
    TGLDummyCube* TViewScene::*Node;
    bool IsUp;
};
constexpr TRotationVector kRotation[] = {
    {"Jin_Direction_", &TViewScene::GLDummyJin, false},
    {"Jin_Up_", &TViewScene::GLDummyJin, true},
    {"Wei_Direction_", &TViewScene::GLDummyWei, false},
    {"Wei_Up_", &TViewScene::GLDummyWei, true},
};
constexpr const char* kComponents[] = {"x", "y", "z", "a"};

constexpr double kDefaultFocalLength = 500;
constexpr TColor kDefaultBackground = 16777215;
const TVector4f kDefaultXyzView{-10, -6, -10, 0};

// Runs a step when the scope is left, on every path.
template <class Step>
class TScopeExit {
public:
    explicit TScopeExit(Step step) : FStep(std::move(step)) {}
    ~TScopeExit() { FStep(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    Step FStep;
};

// --- root attributes

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// Where the root attributes go: the root of a tree, or the one-pass writer.
using TPutAttribute = std::function<void(const std::string& name, const QString& value)>;

TPutAttribute TreeRoot(pugi::xml_node root)
{
    return [root](const std::string& name, const QString& value) mutable {
        root.append_attribute(name.c_str()).set_value(Utf8(value).c_str());
    };
}

// The four components of a vector attribute: the first `always` of them always, the
// others when they are not 0.
void PutVector(const TPutAttribute& Put, const std::string& stem, const TVector4f& v, int always)
{
    for (int i = 0; i < 4; ++i)
        if (i < always || v[i] != 0.0f)
            Put(stem + kComponents[i], FloatToText(v[i]));
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The root attributes as read: names found without regard to case, an empty value
// counting as absent.
class TRootAttributes {
public:
    explicit TRootAttributes(pugi::xml_node root) : FRoot(root) {}

    QString Text(std::string_view name) const
    {
        for (pugi::xml_attribute a : FRoot.attributes())
            if (SameKeyName(a.name(), name))
                return QString::fromUtf8(a.value());
        return {};
    }
    // A text that is no number reads as 0.
    double Float(std::string_view name, double fallback) const
    {
        const QString text = Text(name);
        return text.isEmpty() ? fallback : TextToFloat(text);
    }
    // EConvertError for a text that is no integer.
    int Integer(std::string_view name, int fallback) const
    {
        const QString text = Text(name);
        return text.isEmpty() ? fallback : TextToInt(text);
    }
    bool Bool(std::string_view name, bool fallback) const
    {
        const QString text = Text(name).trimmed();
        if (text.isEmpty())
            return fallback;
        return text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
               text != QLatin1String("0");
    }
    TVector4f Vector(const std::string& stem, const TVector4f& fallback) const
    {
        TVector4f v;
        for (int i = 0; i < 4; ++i)
            v[i] = float(Float(stem + kComponents[i], fallback[i]));
        return v;
    }

private:
    pugi::xml_node FRoot;
};

// The view attributes a page stores, read in full before anything is applied.
struct TStoredView {
    int D2D3 = 3;
    double FocalLength = kDefaultFocalLength;
    TVector4f Rotation[std::size(kRotation)];
    TVector4f xyzView = kDefaultXyzView;
    bool isLeftAxe = true;
    bool YUp = true;
    TColor BackGroundColor = kDefaultBackground;
    bool AxisVisible = false;
    QString GridMode = QStringLiteral("Hide");
};

void WriteStoredView(const TPutAttribute& Put, const TPage& page)
{
    const TViewScene& parts = page.View().Parts();
    if (page.D2D3 != 3)
        Put("D2D3", IntToText(page.D2D3));
    if (parts.GLCamera1->FocalLength != float(kDefaultFocalLength))
        Put("FocalLength", FloatToText(parts.GLCamera1->FocalLength));
    for (const TRotationVector& r : kRotation) {
        const TGLDummyCube& node = *(parts.*r.Node);
        PutVector(Put, r.Stem, r.IsUp ? node.Up() : node.Direction(), 0);
    }
    // The planes are written also at 0: an absent plane reads as its non-zero default.
    PutVector(Put, "xyzView", page.xyzView, 3);
    Put("isLeftAxe", BoolText(page.isLeftAxe));
    Put("YUp", BoolText(page.YUp));
    Put("BackGroundColor", IntToText(page.BackGroundColor()));
    if (parts.GLDummyXYZ->Visible)
        Put("AxisVisible", QStringLiteral("1"));
    if (!page.GridMode.isEmpty() && page.GridMode != QLatin1String("Hide"))
        Put("GridMode", page.GridMode);
}

TStoredView ReadStoredView(pugi::xml_node root)
{
    const TRootAttributes attrs(root);
    TStoredView view;
    view.D2D3 = attrs.Integer("D2D3", 3) == 2 ? 2 : 3;
    // A focal length that is no positive number would leave no picture.
    const double focal = attrs.Float("FocalLength", kDefaultFocalLength);
    view.FocalLength = std::isfinite(focal) && focal > 0 ? focal : kDefaultFocalLength;
    for (std::size_t i = 0; i < std::size(kRotation); ++i)
        view.Rotation[i] = attrs.Vector(kRotation[i].Stem, TVector4f(0, 0, 0, 0));
    view.xyzView = attrs.Vector("xyzView", kDefaultXyzView);
    view.isLeftAxe = attrs.Bool("isLeftAxe", true);
    view.YUp = attrs.Bool("YUp", true);
    view.BackGroundColor = attrs.Integer("BackGroundColor", kDefaultBackground);
    view.AxisVisible = attrs.Text("AxisVisible").trimmed() == QLatin1String("1");
    const QString grid = attrs.Text("GridMode");
    if (!grid.isEmpty())
        view.GridMode = grid;
    return view;
}

// A stored orientation is applied only when it is a usable direction: files without
// the rotation (the older line form) keep the view mode's own orientation.
bool Usable(const TVector4f& v)
{
    const QVector3D d = v.toVector3D();
    return std::isfinite(d.x()) && std::isfinite(d.y()) && std::isfinite(d.z()) && !d.isNull();
}

void ApplyRotation(TViewScene& parts, const TStoredView& view)
{
    if (!std::all_of(std::begin(view.Rotation), std::end(view.Rotation), Usable))
        return;
    for (std::size_t i = 0; i < std::size(kRotation); ++i) {
        TGLDummyCube& node = *(parts.*kRotation[i].Node);
        if (kRotation[i].IsUp)
            node.SetUp(view.Rotation[i]);
        else
            node.SetDirection(view.Rotation[i]);
    }
}

TD2D3ViewMode ViewMode(const TStoredView& view)
{
    if (view.D2D3 == 2)
        return TD2D3ViewMode::vD2;
    return view.YUp ? TD2D3ViewMode::vD3yUp : TD2D3ViewMode::vD3zUp;
}

bool PassedOver(std::string_view name)
{
    return std::ranges::find(kPassedOver, name) != std::end(kPassedOver);
}

// The object of one element, added to the page; null for an element passed over or
// unknown (counted).
TShapeObj* CreateObject(TPage& page, pugi::xml_node element, int& unknown)
{
    const std::string_view name = element.name();
    if (PassedOver(name))
        return nullptr;
    const TObjCreator create = FindObjCreator(name);
    if (!create) {
        ++unknown;
        return nullptr;
    }
    TShapeObj* obj = create(&page);
    obj->Node = element;
    page.Add(obj);
    return obj;
}

// The page's own view mode flags: what objects that orient themselves by the view mode
// read while they are made and read (the solids stand along the view's up axis).
struct TViewModeFlags {
    int D2D3;
    bool YUp;
    bool isLeftAxe;

    static TViewModeFlags Of(const TPage& page) { return {page.D2D3, page.YUp, page.isLeftAxe}; }
    static TViewModeFlags Of(const TStoredView& view)
    {
        return {view.D2D3, view.YUp, view.isLeftAxe};
    }
    void ApplyTo(TPage& page) const
    {
        page.D2D3 = D2D3;
        page.YUp = YUp;
        page.isLeftAxe = isLeftAxe;
    }
};

void ApplyStoredView(TPage& page, const TStoredView& view)
{
    page.D2D3 = view.D2D3;
    page.isLeftAxe = view.isLeftAxe;
    page.YUp = view.YUp;
    page.xyzView = view.xyzView;
    TViewScene& parts = page.View().Parts();
    parts.GLDummyXYZ->Visible = view.AxisVisible;
    parts.GLCamera1->FocalLength = float(view.FocalLength);
    page.SetBackGroundColor(view.BackGroundColor);
    // The mode switch sets the mode's own orientation; the stored one comes after.
    page.View().D2D3Switch(ViewMode(view));
    ApplyRotation(parts, view);
    page.View().ApplyGridMode(view.GridMode);
}

// --- text

// Collects the text pugixml writes, its line ends and the line breaks of its element text
// written as XmlLineEnds.h tells. (Attribute values come with their CR and LF already
// written as references.)
class TCrLfWriter : public pugi::xml_writer {
public:
    std::string Text;

    void write(const void* data, size_t size) override
    {
        std::string_view next(static_cast<const char*>(data), size);
        if (next.empty())
            return;
        if (FHeldCr) {
            FHeldCr = false;
            const bool pair = next.front() == '\n';
            AppendLineEnds(Text, pair ? "\r\n" : "\r");
            if (pair)
                next.remove_prefix(1);
        }
        if (!next.empty() && next.back() == '\r') {
            FHeldCr = true;
            next.remove_suffix(1);
        }
        AppendLineEnds(Text, next);
    }

    void Finish()
    {
        if (FHeldCr)
            AppendLineEnds(Text, "\r");
        FHeldCr = false;
    }

private:
    // A CR that ended the last piece: what follows tells whether it begins a CR LF.
    bool FHeldCr = false;
};

// Stops the walk at the first node nested deeper than kMaxNesting.
class TReadWalk : public pugi::xml_tree_walker {
public:
    bool TooDeep = false;

    bool for_each(pugi::xml_node&) override
    {
        // depth() counts from 0 for the document element.
        TooDeep = depth() >= kMaxNesting;
        return !TooDeep;
    }
};

} // namespace

TShapeObj* TPage::NewObj(const QString& pObjName)
{
    const TObjCreator create = FindObjCreator(Utf8(pObjName));
    return create ? create(this) : nullptr;
}

void TPage::SaveToNativeXml(pugi::xml_document& AXmlDoc)
{
    const TPassScope pass(*this);
    AXmlDoc.reset();
    pugi::xml_node root = AXmlDoc.append_child(kRootName);
    WriteStoredView(TreeRoot(root), *this);
    for (TShapeObj* obj : FItems)
        obj->XMLWrite(root);
}

void TPage::LoadFromNativeXml(const pugi::xml_document& AXmlDoc, bool ResetViewMode,
                              const TPictureRead& pictures)
{
    const pugi::xml_node root = AXmlDoc.document_element();
    if (!root)
        return;
    const TStoredView view =
        ResetViewMode ? Reading([&] { return ReadStoredView(root); }) : TStoredView{};
    const bool wasModified = Modified;
    const bool wasLoading = std::exchange(Loading, true);
    const int oldBase = std::exchange(BaseIndex, Count());
    std::vector<TShapeObj*> elements;
    TScopeExit restore([&] {
        FElementObjects = nullptr;
        Loading = wasLoading;
        BaseIndex = oldBase;
    });
    // The objects are made and read in the stored view mode, so that a page reads back
    // as it was written; the rest of the stored view (camera, grid, background) is
    // applied once every object has read, so a read that fails leaves the view alone
    // (the focal length, taken before, is put back then).
    const TViewModeFlags oldFlags = TViewModeFlags::Of(*this);
    if (ResetViewMode)
        TViewModeFlags::Of(view).ApplyTo(*this);
    // Objects sized in pixels (the axes' ends, pictures bound to points) convert their
    // stored values at the pixels per unit the page is shown at: the stored focal length
    // is taken, and the pixels per unit computed, before any object is made.
    TGLCamera& camera = *View().Parts().GLCamera1;
    const float oldFocalLength = camera.FocalLength;
    if (ResetViewMode)
        camera.FocalLength = float(view.FocalLength);
    View().PixPerUnitCaculate();
    int unknown = 0;
    // The packed texts of the page (its pictures) share one floor of unpacking, and its
    // pictures one floor of decoded pixels and the pool of the read. A read that fails
    // forgets the pictures it refused.
    TRefusedPictures refusedBefore =
        pictures.NewMemory ? std::exchange(RefusedPictures, {}) : RefusedPictures;
    const TSharedInflateFloor sharedFloor;
    const TSharedPixelFloor sharedPixels(&RefusedPictures, pictures.Pool);
    const TLongValues* const oldLongValues = std::exchange(LongValues, pictures.LongValues);
    TScopeExit forgetLongValues([&] { LongValues = oldLongValues; });
    try {
        // First pass: every object exists before any reads, so references to objects
        // behind the reader resolve. A skipped element keeps its position.
        for (pugi::xml_node element : root.children())
            if (element.type() == pugi::node_element)
                elements.push_back(CreateObject(*this, element, unknown));
        FElementObjects = &elements;
        FReferencedAhead = false;
        TAttributeIndex index{pugi::xml_node()};
        for (FReadingAt = 0; FReadingAt < elements.size(); ++FReadingAt)
            if (TShapeObj* obj = elements[FReadingAt]) {
                index.Reset(obj->Node);
                ReadIndex = &index;
                TScopeExit forget([&] { ReadIndex = nullptr; });
                obj->XMLRead();
            }
        FElementObjects = nullptr;
    } catch (...) {
        DropFrom(BaseIndex);
        RefusedPictures = std::move(refusedBefore);
        Modified = wasModified;
        oldFlags.ApplyTo(*this);
        camera.FocalLength = oldFocalLength;
        View().PixPerUnitCaculate();
        throw ReadErrorOf(std::current_exception());
    }
    // Objects whose references named nothing usable go before anything draws them.
    CheckValid();
    if (ResetViewMode)
        ApplyStoredView(*this, view);
    UpdateProperty();
    // An object listed before one it follows (an animation before the path it moves a
    // point along) finds that one drawn only on a second pass; so does one whose formula
    // uses a variable or measure that is drawn after it.
    Draw();
    if (FReferencedAhead || !Param.empty())
        Draw();
    if (unknown > 0)
        View().ShowMessage(kUnknownElements + QStringLiteral("（共%1个）").arg(unknown));
}

QByteArray TPage::SavePageToString()
{
    return CompressString(Utf8ToCodePage936(SavePageToXmlBytes()));
}

QByteArray TPage::SavePageToXmlBytes()
{
    return WritePageXml().Spliced();
}

TPageXml TPage::WritePageXml()
{
    const TPassScope pass(*this);
    TPageWriter writer(FItems.size());
    writer.Root(kRootName);
    WriteStoredView([&writer](const std::string& name,
                              const QString& value) { writer.RootAttribute(name, value); },
                    *this);
    Writer = &writer;
    TScopeExit done([this] {
        Writer = nullptr;
        // No object keeps an element: there is no tree.
        for (TShapeObj* obj : FItems)
            obj->Node = pugi::xml_node();
    });
    for (TShapeObj* obj : FItems)
        obj->XMLWrite(pugi::xml_node());
    return writer.FinishApart();
}

void TPage::CheckObjectCount(const pugi::xml_document& AXmlDoc)
{
    int elementCount = 0;
    for (pugi::xml_node element : AXmlDoc.document_element().children())
        if (element.type() == pugi::node_element && ++elementCount > MaxObjects)
            throw EReadError(QStringLiteral("页面的对象太多（超过 %1 个）").arg(MaxObjects));
}

void TPage::ParsePagefromString(const QByteArray& AText, bool Zipped, pugi::xml_document& doc)
{
    Reading([&] {
        const QByteArray bytes = Zipped ? DecompressString(AText) : AText;
        ParseXml(CodePage936ToUtf8(bytes), doc);
    });
    try {
        CheckObjectCount(doc);
    } catch (...) {
        doc.reset();
        throw;
    }
}

void TPage::LoadPagefromString(const QByteArray& AText, bool ResetViewMode, bool Zipped)
{
    pugi::xml_document doc;
    ParsePagefromString(AText, Zipped, doc);
    LoadParsedPage(doc, ResetViewMode);
}

void TPage::LoadPageFromXmlBytes(const QByteArray& utf8, bool ResetViewMode)
{
    pugi::xml_document doc;
    Reading([&] { ParseXml(utf8, doc); });
    LoadParsedPage(doc, ResetViewMode);
}

void TPage::LoadParsedPage(const pugi::xml_document& doc, bool ResetViewMode,
                           const TPictureRead& pictures)
{
    const int first = Count();
    LoadFromNativeXml(doc, ResetViewMode, pictures);
    for (int i = first; i < Count(); ++i)
        Items(i)->Node = pugi::xml_node();
}

QString TPage::XmlText(const pugi::xml_document& doc)
{
    return QString::fromUtf8(XmlBytes(doc));
}

QByteArray TPage::XmlBytes(const pugi::xml_document& doc)
{
    TCrLfWriter writer;
    writer.Text.reserve(1 << 16);
    writer.Text = kDeclaration;
    doc.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    writer.Finish();
    return QByteArray(writer.Text.data(), qsizetype(writer.Text.size()));
}

void TPage::ParseXml(const QByteArray& utf8, pugi::xml_document& doc)
{
    // Line breaks are kept as they are, in attribute values and in element text: element
    // text reads back as it was written (XmlLineEnds.h), the CR LF between two lines as
    // CR LF.
    const unsigned options = pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol;
    const QByteArray text = OneBreakForCrCrLf(utf8);
    const pugi::xml_parse_result result =
        doc.load_buffer(text.constData(), std::size_t(text.size()), options, pugi::encoding_utf8);
    if (!result) {
        doc.reset();
        throw EReadError(QStringLiteral("文件已损坏：XML 格式错误（%1，位置 %2）")
                             .arg(QString::fromUtf8(result.description()))
                             .arg(result.offset));
    }
    TReadWalk check;
    doc.traverse(check);
    if (check.TooDeep) {
        doc.reset();
        throw EReadError(QStringLiteral("文件已损坏：元素嵌套超过 %1 层").arg(kMaxNesting));
    }
}

void TPage::ParseXml(const TPageXml& xml, pugi::xml_document& doc, TLongValues& longValues)
{
    if (xml.Pieces.empty())
        return ParseXml(xml.Text, doc);
    ParseXml(xml.Text, doc);
    // A piece goes right after the start tag of its element, which holds nothing else: the
    // elements of the objects' keys with no content, in the order of the text as the pieces.
    std::vector<pugi::xml_node> places;
    places.reserve(xml.Pieces.size());
    auto piece = xml.Pieces.begin();
    for (pugi::xml_node object : doc.document_element().children())
        for (pugi::xml_node key : object.children()) {
            if (piece == xml.Pieces.end() || key.type() != pugi::node_element || key.first_child())
                continue;
            const ptrdiff_t at = key.offset_debug();
            if (at >= 0 && at + ptrdiff_t(std::strlen(key.name())) + 1 == piece->At) {
                places.push_back(key);
                ++piece;
            }
        }
    // Not the text the writer made: read as the whole text.
    if (places.size() != xml.Pieces.size())
        return ParseXml(xml.Spliced(), doc);
    for (std::size_t i = 0; i < places.size(); ++i) {
        pugi::xml_node text = places[i].append_child(pugi::node_pcdata);
        text.set_value(xml.Pieces[i].Value.constData());
        longValues.Add(text.value(), xml.Pieces[i].Value);
    }
}

TShapeObj* TPage::ObjectAtIndex(int index) const
{
    if (FElementObjects && index >= BaseIndex) {
        const std::size_t position = std::size_t(index - BaseIndex);
        if (position >= FElementObjects->size())
            return nullptr;
        FReferencedAhead = FReferencedAhead || position > FReadingAt;
        return (*FElementObjects)[position];
    }
    return index >= 0 && index < Count() ? Items(index) : nullptr;
}

void TPage::DropFrom(int first)
{
    while (Count() > first) {
        TShapeObj* obj = FItems.back();
        FItems.pop_back();
        Free(obj);
    }
}
