#pragma once
// The live page: the one ordered list of the objects of the page that is shown.
// List order is evaluation and drawing order (there is no dependency graph), so
// every object stands behind the objects it is computed from.
// The page owns its objects. It also keeps the selection in selecting order, the
// measurements and variables formulas may name (Param), and the view attributes
// stored with it.

#include "codec/ImageUnit.h"
#include "model/DType.h"
#include "model/NameIndex.h"
#include "model/ShapeObj.h"
#include "model/ShapeRef.h"
#include "model/ViewContext.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class TAttributeIndex;
class TLongValues;
class TPageWriter;
struct TPageXml;
class TDLabel;
class TGLMesh;
class TViewContext;

// The object an entry of an object list names: lists hold handles or plain pointers.
template <class T>
const TShapeObj* ListedObject(const TShapeRef<T>& entry)
{
    return entry.Get();
}
template <class T>
const TShapeObj* ListedObject(T* entry)
{
    return entry;
}

// The class of the entries of an object list.
template <class Entry>
struct TListEntry;
template <class T>
struct TListEntry<T*> {
    using type = T;
};
template <class T>
struct TListEntry<TShapeRef<T>> {
    using type = T;
};

// How the pictures of a page read decode beyond the budget each has of its own text.
struct TPictureRead {
    // The pixels they share beyond the floor of a page read (see TSharedPixelFloor): for a
    // page read from a file's text, PixelFactor for each byte the page takes in the file;
    // NoPixelPool for the program's own text.
    qint64 Pool = NoPixelPool;
    // The read begins a new memory of refused pictures (the page of a document being opened,
    // whose pictures another document's refusals say nothing of).
    bool NewMemory = false;
    // The long texts of the tree that came from bytes the program holds (ParseXml of a
    // TPageXml): a picture reading one shares those bytes.
    const TLongValues* LongValues = nullptr;
};

// One sample of a computed curve.
struct D3point {
    double x = 0, y = 0, z = 0;
    bool Eof = false;
    bool valid = false;
};

class TPage {
public:
    // The page draws into the view's scene; view must outlive the page.
    explicit TPage(TViewContext* view);
    ~TPage();
    TPage(const TPage&) = delete;
    TPage& operator=(const TPage&) = delete;

    TViewContext& View() const { return *FView; }

    // --- the list
    int Count() const { return int(FItems.size()); }
    TShapeObj* Items(int index) const { return FItems[std::size_t(index)]; }
    const std::vector<TShapeObj*>& Objects() const { return FItems; }
    int IndexOf(const TShapeObj* obj) const;

    // --- adding and removing
    // Inserts the item where its kind belongs (appends while Loading), marks page
    // and document modified and records an undo snapshot; returns the item.
    TShapeObj* Add(TShapeObj* Item);
    // Exchanges the objects at two list indexes (their evaluation and drawing order).
    void Exchange(int i, int j);
    // Frees every selected object, then runs the deletion cascade.
    void DeleteSelected();
    // The deletion cascade: frees every object whose Valid turned false, transitively,
    // in repeated front-to-back passes until a pass frees nothing. While a pass runs
    // the list is being compacted: Valid and destructors must not walk it.
    void CheckValid();
    // Removes from a list of handles every entry that is gone or no longer on the page.
    template <class T>
    void DeleteUnValidFromList(std::vector<TShapeRef<T>>& AList) const
    {
        std::erase_if(AList, [this](const TShapeRef<T>& r) { return !HasObj(r.Get()); });
    }
    // Frees every object from the last to the first, then empties Param and SelectList.
    void DeleteALL();
    // Empties the page and forgets the pictures it refused.
    void Close();

    // --- selection
    // From the last object to the first, selects every object (null) or every object
    // of the class or derived from it.
    template <class T = TShapeObj>
    void SelectAll()
    {
        for (int i = Count() - 1; i >= 0; --i)
            if (dynamic_cast<T*>(Items(i)))
                Items(i)->SetSelected(true);
    }
    void UnSelectALL();
    // The Index-th (from 1) selected object of the class or derived from it, in selecting order.
    template <class T>
    T* Selected(int Index) const
    {
        for (TShapeObj* obj : SelectList)
            if (T* t = dynamic_cast<T*>(obj); t && --Index == 0)
                return t;
        return nullptr;
    }
    // The Index-th (from 1) selected object whose class name is exactly the text.
    TShapeObj* Selected(const QString& ShapeClassName, int Index) const;
    // How many objects of the class (or derived) are selected; all classes for TShapeObj.
    template <class T = TShapeObj>
    int SelectedCount() const
    {
        int n = 0;
        for (TShapeObj* obj : FItems)
            n += obj->Selected() && dynamic_cast<T*>(obj) ? 1 : 0;
        return n;
    }

    // --- lookups and counts
    // The object itself when it is on this page (constant time); null otherwise.
    // ShapeObj must be null or alive: hold references as TShapeRef.
    TShapeObj* HasObj(const TShapeObj* ShapeObj) const;
    bool ObjIsValid(const TShapeObj* pObj) const { return HasObj(pObj) != nullptr; }
    // The Index-th (from 1) object in list order of exactly class T (or derived, with
    // includeInherited).
    template <class T>
    T* HasObj(int Index, bool includeInherited) const
    {
        for (TShapeObj* obj : FItems)
            if (T* t = dynamic_cast<T*>(obj);
                t && (includeInherited || typeid(*obj) == typeid(T)) && --Index == 0)
                return t;
        return nullptr;
    }
    // The first object of exactly class T whose Text is pText.
    template <class T>
    T* HasObj(const QString& pText) const
    {
        for (TShapeObj* obj : FItems)
            if (typeid(*obj) == typeid(T) && obj->Text() == pText)
                return static_cast<T*>(obj);
        return nullptr;
    }
    // The last object in list order of exactly the class findClass (null when none).
    TShapeObj* LastObj(const std::type_info& findClass) const;
    // How many objects of class T or derived from it are on the list: counted at the first
    // question for T, then kept as objects join and leave (objects ask while they are made).
    template <class T = TShapeObj>
    int ObjCount() const
    {
        return KindCount(
            typeid(T), [](const TShapeObj* obj) { return dynamic_cast<const T*>(obj) != nullptr; });
    }
    // The object at a list index when it is of class T (or derived); null when the index
    // is outside the list or the object of another class.
    // While a page is read, a stored index names the object of an element position
    // (skipped elements keep their slot).
    template <class T>
    T* ObjectAt(int index) const
    {
        return dynamic_cast<T*>(ObjectAtIndex(index));
    }
    // List index of the first object named ObjTxt; -1 when none.
    int IndexStrof(const QString& ObjTxt) const;
    // List index of the first trace whose DisplayText is AVarName; -1 when none.
    int IndexofTrace(const QString& AVarName) const;
    // Index in Param of the first measure whose ParamName is AVarName; -1 when none.
    int IndexofParam(const QString& AVarName) const;
    bool VarNameExists(const QString& AVarName) const { return IndexofParam(AVarName) >= 0; }
    bool is2D() const { return D2D3 == 2; }
    bool is3D() const { return D2D3 == 3; }

    // --- stored values
    // The table of defaults' text for a key absent from obj's element.
    QString GetDefaultValue(const QString& key, const TShapeObj* obj) const;
    // The indexes of the entries still on the page, each followed by FenGe ("0-3-7-").
    template <class List>
    QString PointArrayToString(const List& PointList, const QString& FenGe) const
    {
        QString text;
        for (const auto& entry : PointList)
            if (const TShapeObj* obj = HasObj(ListedObject(entry)))
                text += QString::number(obj->Index()) + FenGe;
        return text;
    }
    // Fills PointList with the objects a stored list "2-0-" names (BaseIndex added) and
    // answers their names joined. Entries that are empty, no number, outside the list or
    // of another class than the list holds are skipped.
    template <class List>
    QString PointStringToArray(const QString& pPointData, List& PointList) const
    {
        using T = typename TListEntry<typename List::value_type>::type;
        PointList.clear();
        QString names;
        for (int index : StoredIndexes(pPointData))
            if (T* obj = ObjectAt<T>(index)) {
                PointList.push_back(obj);
                names += obj->Text();
            }
        return names;
    }

    // --- the class factory and the page's XML form
    // A new object of the class an element name stands for (compared exactly), not yet
    // on the page; null for a name the factory does not know.
    TShapeObj* NewObj(const QString& pObjName);
    // Empties the tree and writes the page into it: the root "Korvex" with the view
    // attributes, then one element per object in list order.
    void SaveToNativeXml(pugi::xml_document& AXmlDoc);
    // The most objects a page read from a file may have: a defence against files made to
    // exhaust the memory (a page of this many named points costs about 2 s and 330 MB to
    // open), far above what a lesson holds: five times the largest pages the program is
    // measured with. The program's own texts of its pages (snapshots, stored pages) are
    // not held to it.
    static constexpr int MaxObjects = 100000;
    // Throws EReadError when the tree holds more than MaxObjects elements; counting stops
    // there.
    static void CheckObjectCount(const pugi::xml_document& AXmlDoc);
    // Reads a page tree behind the objects already on the page; with ResetViewMode the
    // stored view attributes are applied too. Its pictures share one floor of decoded pixels,
    // and the pool of pictures; a picture whose text is in RefusedPictures is refused at
    // once, and one refused for its budget is added to it. Throws EReadError and then leaves
    // the page, the view and RefusedPictures as they were.
    void LoadFromNativeXml(const pugi::xml_document& AXmlDoc, bool ResetViewMode,
                           const TPictureRead& pictures = {});
    // The page's XML text in code page 936, packed.
    QByteArray SavePageToString();
    // The page's XML text as UTF-8 bytes, written in one pass: the bytes XmlBytes gives
    // for the tree SaveToNativeXml writes, without building the tree.
    QByteArray SavePageToXmlBytes();
    // The same text with its long element texts kept apart (TPageXml: the bytes of a picture
    // text are those its object holds): what the document keeps of the live page.
    TPageXml WritePageXml();
    // Reads a page's UTF-8 XML text (as SavePageToXmlBytes writes it) like LoadPagefromString,
    // without a limit of objects: the program's own text. Throws EReadError.
    void LoadPageFromXmlBytes(const QByteArray& utf8, bool ResetViewMode);
    // Reads a page text as files hold it (code page 936, packed when Zipped) with
    // LoadFromNativeXml. Throws EReadError, also for more than MaxObjects objects.
    void LoadPagefromString(const QByteArray& AText, bool ResetViewMode, bool Zipped);
    // Parses a page text as files hold it into doc, as LoadPagefromString reads it: throws
    // EReadError, with doc empty, when it does not unpack or parse or when it holds more
    // than MaxObjects objects.
    static void ParsePagefromString(const QByteArray& AText, bool Zipped, pugi::xml_document& doc);
    // Reads a parsed page behind the objects on the page like LoadFromNativeXml; the
    // objects keep no element of the tree.
    void LoadParsedPage(const pugi::xml_document& doc, bool ResetViewMode,
                        const TPictureRead& pictures = {});
    // The text of a tree: utf-8 declaration, one tab per level, CR LF line ends.
    static QString XmlText(const pugi::xml_document& doc);
    // The same text as UTF-8 bytes.
    static QByteArray XmlBytes(const pugi::xml_document& doc);
    // Parses UTF-8 XML: line breaks in attribute values are kept as they are, and element
    // text is given back as the page text's writers wrote it (model/XmlLineEnds.h: every
    // character stays, a CR LF as CR LF; the CR CR LF of older files as CR LF). Throws
    // EReadError when the text does not parse or nests too deep.
    static void ParseXml(const QByteArray& utf8, pugi::xml_document& doc);
    // Parses a text with its pieces kept apart as ParseXml parses the whole text (Spliced),
    // without escaping and parsing the pieces: each is copied into its element, and longValues
    // tells the copies. Throws EReadError.
    static void ParseXml(const TPageXml& xml, pugi::xml_document& doc, TLongValues& longValues);

    // --- naming of new objects
    // A free object name (no object has it as Text) in the mode "ABC" (the default),
    // "abc", "A/" (apostrophes) or "A1A2A3"; any other mode gives "".
    QString GiveName(const QString& StarName, const QString& pMode) const;
    // A free trace name (no trace shows it), in the modes of GiveName.
    QString GiveTraceName(const QString& StarName, const QString& pMode) const;
    // A free variable name (no measure has it) in the mode "abc" (the default), "a/",
    // "角" (Greek letters) or "a1a2a3"; any other mode gives "".
    QString GiveVarName(const QString& StarName, const QString& pMode) const;
    // Forgets the copies made of points, before a copy command starts.
    void ClearCloneObjRefer();
    // A free copy of an object, moved by (dx, dy, dz) and added, as the object's class
    // makes it (TShapeObj::AddClone: points, segments, polygons and the circles on
    // points); with ConnectLine a point's copy is joined to it by a segment. Null for
    // other objects and for null.
    TShapeObj* AddCloneObj(TShapeObj* Source, double dx, double dy, double dz, bool ConnectLine);
    // A copy of an object that stays bound to it (TShapeObj::AddTranslate: a point becomes
    // a translated point, reused when the point was copied already in this command; a
    // segment or a polygon is made again through such copies of its points); with
    // ConnectLine a point's copy is joined to it by a segment. Null for other objects.
    TShapeObj* AddTranslateObj(TShapeObj* Source, double dx, double dy, double dz, bool ConnectLine,
                               TShapeObj* VectorA, TShapeObj* VectorB);
    // The mirror image of Sourse in Reflect already on the page: Sourse itself when it is
    // Reflect or a point the line Reflect holds on itself (its Ownered), else the first
    // object that says it is that image; null when there is none.
    TShapeObj* HasReflectObj(TShapeObj* Sourse, TShapeObj* Reflect) const;
    // Duplicates an object through its stored form and adds the duplicate, moved aside
    // as its class wants (TShapeObj::MoveDuplicateAside: a panel 5 pixels to the right
    // and down). Nothing for an object that was never written.
    void ColoneObj(TShapeObj* pobj);

    // --- hit testing
    // The first object in list order that answers a click at a window pixel.
    TShapeObj* Hit(int Intx, int Inty) const;
    // Rubber-band selection: selects every panel that answers; returns the answer
    // of the last panel asked.
    TShapeObj* hit(int lx, int ly, int rx, int ry, bool Shift);

    // --- what the objects of a pass share
    // Something objects work out from the whole list and that many of them ask for in one
    // pass (the animations each controller drives, the variables formulas name): made with
    // T(const TPage&). While a pass (UpdateProperty, Draw, writing the page) runs, it is made
    // at the first request and kept for the others as long as no object joins, leaves or moves in
    // the list, so that a page of thousands of such objects costs a pass of the list once instead
    // of once per object; outside a pass it is made for each request.
    template <class T>
    std::shared_ptr<const T> Shared() const
    {
        const std::type_index key(typeid(T));
        if (FPassDepth > 0)
            if (const auto it = FShared.find(key);
                it != FShared.end() && it->second.Revision == FListRevision)
                return std::static_pointer_cast<const T>(it->second.Value);
        auto made = std::make_shared<const T>(*this);
        if (FPassDepth > 0)
            FShared[key] = {FListRevision, made};
        return made;
    }

    // --- passes
    // UpdateProperty of every object; a failing object is reported and skipped.
    void UpdateProperty();
    // Draw of every object; a failing object is reported (once per distinct error)
    // and skipped, so one broken object does not stop the page. When the view's pixels
    // per unit differ from those of the last pass, every object first follows the scale
    // (TShapeObj::FollowScale).
    void Draw();
    // While the view shows the three views: the shadows of the visible lines and curves
    // on the three projection planes (xyzView), made again from scratch. In 2D the views
    // stay empty.
    void DrawXYZView();

    // --- scene
    TGLBaseSceneObject* CurrentDummy() const;
    TGLBaseSceneObject* CurrentDummyLine() const;
    // A new filled polygon under CurrentDummy, translucent and seen from both sides; the
    // caller owns it.
    TGLMesh* CreatePolyGon() const;
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor colour);
    // pv moved by dist away from the camera, in base's local frame.
    TVector3f MoveSmallToDistance(const TVector3f& pv, const TGLBaseSceneObject& base,
                                  double dist) const;
    TVector4f MoveSmallToDistance(const TVector4f& pv, const TGLBaseSceneObject& base) const;

    // --- fields
    const TDType Cnv{};
    bool Active = true;
    int BaseIndex = 0;
    TShapeRef<TShapeObj> Center; // rotation centre (a point)
    TShapeRef<TShapeObj> Mirror; // mirror line
    int D2D3 = 2;
    std::vector<D3point> DrawTrace;
    QString FileName;
    QString GridMode = QStringLiteral("ShowAndAlign");
    bool LabPositionChange = false;
    bool Loading = false;
    // The keys of the element whose object is being read, indexed once (null otherwise).
    TAttributeIndex* ReadIndex = nullptr;
    // While the page writes its text in one pass, the writer the objects' elements go to
    // instead of a tree (null otherwise).
    TPageWriter* Writer = nullptr;
    // While a page is read: the long texts of its tree that came from bytes the program holds
    // (null otherwise).
    const TLongValues* LongValues = nullptr;
    bool Modified = false;
    // The picture texts the reads of this page refused for their budget, since the document
    // was opened: read again from the program's own text of the page (an undo, a page switch,
    // a copy), where the budget of the file no longer counts, they are refused at once, so a
    // picture reads the same as when its page came from the file.
    TRefusedPictures RefusedPictures;
    // Measurements and variables, in the order they were added. While the deletion cascade
    // frees objects, the entries of those freed are null until the pass ends.
    std::vector<TShapeObj*> Param;
    // The selected objects in the order they were selected (null entries as in Param).
    std::vector<TShapeObj*> SelectList;
    TVector4f xyzView{-10, -6, -10, 0};
    bool isLeftAxe = false;
    bool YUp = false;

    // Hooks of the document and the undo history.
    std::function<void()> OnDocumentModified;
    std::function<void(const QString& note)> OnBackup;
    // Called before a deletion (DeleteSelected) or the emptying of the page (DeleteALL), while
    // every object is still there: the history keeps what open dialogs changed.
    std::function<void()> OnBeforeObjectsLeave;
    // Marks the page and the document modified.
    void MarkModified();
    // Changes whenever the page changes in a way it sees: an object joins, leaves, moves in
    // the list or is renamed, or a change is marked (MarkModified). What a command changes
    // in its objects without marking it (a drag before its snapshot, an animation playing)
    // it does not see.
    std::uint64_t Revision() const { return FListRevision + FSeenChanges; }
    // What the objects take from the page's view as they read their stored values.
    TReadingView ReadingView() const;

private:
    friend class TShapeObj; // tells the page when a listed object's Text changes

    TShapeObj* ObjectAtIndex(int index) const;
    int KindCount(const std::type_info& kind, bool (*isOfKind)(const TShapeObj*)) const;
    // Frees the objects from list index first to the end (a read that failed).
    void DropFrom(int first);
    // The page-list indexes a stored list names, BaseIndex added.
    std::vector<int> StoredIndexes(const QString& text) const;
    void Insert(TShapeObj* item, int index);
    // One pass over the list, front to back: frees every object doomed answers true
    // for at the moment it is visited, and compacts the list once at the end.
    // Answers how many were freed.
    int RemoveWhere(const std::function<bool(TShapeObj&)>& doomed);
    // Takes an object (already out of the list) out of the selection and Param (unless the
    // caller did), and frees it.
    void Free(TShapeObj* obj, bool takeOutOfLists = true);
    void Renumber() const;
    // Lets the view switch the frame clock off when nothing left on the page plays.
    void StopClockWhenIdle();
    // Marks a pass of the list running while it lives; what the objects shared is let go
    // when the outermost pass ends.
    class TPassScope {
    public:
        explicit TPassScope(const TPage& page);
        ~TPassScope();
        TPassScope(const TPassScope&) = delete;
        TPassScope& operator=(const TPassScope&) = delete;

    private:
        const TPage& FPage;
    };
    void Report(const QString& text);
    // A listed object's Text changed (TShapeObj tells its page).
    void TextChanged(const QString& from, const QString& to);
    // The names on the list, made on the first naming and kept up to date from then on.
    TNameIndex& Names() const;

    TViewContext* FView;
    std::vector<TShapeObj*> FItems;
    mutable bool FIndexValid = true;
    TColor FBackGroundColor;
    QSet<QString> FReported;
    // The view's pixels per unit the objects were last sized for (0: not yet).
    float FScaledFor = 0;
    // The scratch document ColoneObj writes objects into.
    pugi::xml_document FScratch;
    // How many objects of each exact class are on the list (LastObj's shortcut).
    std::unordered_map<std::type_index, int> FClassCounts;
    // The kinds ObjCount was asked about, with their counts.
    struct TKindCount {
        std::type_index Kind;
        bool (*IsOfKind)(const TShapeObj*);
        int Count;
    };
    mutable std::vector<TKindCount> FKindCounts;
    // Changes whenever an object joins, leaves or moves in the list.
    std::uint64_t FListRevision = 0;
    // How many renames and marked changes there were.
    std::uint64_t FSeenChanges = 0;
    // How many passes run (nested ones count), and what their objects shared.
    mutable int FPassDepth = 0;
    struct TSharedEntry {
        std::uint64_t Revision = 0;
        std::shared_ptr<const void> Value;
    };
    mutable std::unordered_map<std::type_index, TSharedEntry> FShared;
    // The Text of every listed object, once a new object was named (null before: reading
    // and emptying a page keep none).
    mutable std::unique_ptr<TNameIndex> FNames;
    // While a page is read: the object made for each element of the root, null for a
    // skipped element.
    const std::vector<TShapeObj*>* FElementObjects = nullptr;
    // The element position being read, and whether an object read so far named one that
    // comes after it in the list.
    std::size_t FReadingAt = 0;
    mutable bool FReferencedAhead = false;
};
