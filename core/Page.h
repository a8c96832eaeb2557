#pragma once
// The live page: the one ordered list of the objects of the page that is shown.
// List order is evaluation and drawing order (there is no dependency graph), so
// every object stands behind the objects it is computed from.
// The page owns its objects. It also keeps the selection in selecting order, the
// measurements and variables formulas may name (Param), and the view attributes
// stored with it.

#include "core/ShapeObj.h"
#include "core/ShapeRef.h"

#include <QSet>
#include <QString>

#include <functional>
#include <typeinfo>
#include <vector>

class TViewContext;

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
    template <class T = TShapeObj>
    int ObjCount() const
    {
        int n = 0;
        for (TShapeObj* obj : FItems)
            n += dynamic_cast<T*>(obj) ? 1 : 0;
        return n;
    }
    // List index of the first object named ObjTxt; -1 when none.
    int IndexStrof(const QString& ObjTxt) const;
    bool is2D() const { return D2D3 == 2; }
    bool is3D() const { return D2D3 == 3; }

    // --- hit testing
    // The first object in list order that answers a click at a window pixel.
    TShapeObj* Hit(int Intx, int Inty) const;
    // Rubber-band selection: selects every panel that answers; returns the answer
    // of the last panel asked.
    TShapeObj* hit(int lx, int ly, int rx, int ry, bool Shift);

    // --- passes
    // UpdateProperty of every object; a failing object is reported and skipped.
    void UpdateProperty();
    // Draw of every object; a failing object is reported (once per distinct error)
    // and skipped, so one broken object does not stop the page.
    void Draw();

    // --- scene
    TGLBaseSceneObject* CurrentDummy() const;
    TGLBaseSceneObject* CurrentDummyLine() const;
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor colour);
    // pv moved by dist away from the camera, in base's local frame.
    TVector3f MoveSmallToDistance(const TVector3f& pv, const TGLBaseSceneObject& base,
                                  double dist) const;
    TVector4f MoveSmallToDistance(const TVector4f& pv, const TGLBaseSceneObject& base) const;

    // --- fields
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
    bool Modified = false;
    // Measurements and variables, in the order they were added.
    std::vector<TShapeObj*> Param;
    // The selected objects in the order they were selected.
    std::vector<TShapeObj*> SelectList;
    TVector4f xyzView{-10, -6, -10, 0};
    bool isLeftAxe = false;
    bool YUp = false;

    // Hooks of the document and the undo history.
    std::function<void()> OnDocumentModified;
    std::function<void(const QString& note)> OnBackup;

private:
    void Insert(TShapeObj* item, int index);
    // One pass over the list, front to back: frees every object doomed answers true
    // for at the moment it is visited, and compacts the list once at the end.
    // Answers how many were freed.
    int RemoveWhere(const std::function<bool(TShapeObj&)>& doomed);
    // Takes an object (already out of the list) out of the selection and Param, and frees it.
    void Free(TShapeObj* obj);
    void Renumber() const;
    void MarkModified();
    void Report(const QString& text);

    TViewContext* FView;
    std::vector<TShapeObj*> FItems;
    mutable bool FIndexValid = true;
    TColor FBackGroundColor;
    QSet<QString> FReported;
};
