#pragma once
// A page object whose reading fails on demand, for the paths by which a read of the
// program's own text fails (an undo or redo, a page switch) without a damaged file.
// Header-only, so every test program can use it.

#include "codec/ValueText.h"
#include "model/ClassFactory.h"
#include "model/ShapeObj.h"
#include "objects/ClassTable.h"

#include <QString>

// Reading fails for the object named Failing (none while it is empty).
class TBrittleObject : public TShapeObj {
public:
    explicit TBrittleObject(TPage* page, const QString& name = QString())
        : TShapeObj(page, typeid(TBrittleObject))
    {
        SetText(name);
    }
    const char* ClassName() const override { return "TBrittleObject"; }
    void XMLRead() override
    {
        TShapeObj::XMLRead();
        if (!Failing.isEmpty() && Text() == Failing)
            throw EConvertError("坏的对象");
    }
    static inline QString Failing;
};

// While it lives, the class factory knows the brittle object and nothing else.
class TBrittleClasses {
public:
    TBrittleClasses() { InstallObjCreators(kTable); }
    ~TBrittleClasses()
    {
        TBrittleObject::Failing.clear();
        InstallObjectClasses();
    }
    TBrittleClasses(const TBrittleClasses&) = delete;
    TBrittleClasses& operator=(const TBrittleClasses&) = delete;

private:
    static TShapeObj* Create(TPage* page) { return new TBrittleObject(page); }
    static constexpr TFactoryEntry kTable[] = {{"TBrittleObject", Create}};
};
