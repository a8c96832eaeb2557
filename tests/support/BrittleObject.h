#pragma once
// A page object whose reading fails on demand, for the paths by which a read of the
// program's own text fails (an undo or redo, a page switch) without a damaged file; it
// counts how often it is written, by name. Header-only, so every test program can use it.

#include "codec/ValueText.h"
#include "model/ClassFactory.h"
#include "model/ShapeObj.h"
#include "objects/ClassTable.h"

#include <QString>

#include <map>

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
    void XMLWrite(pugi::xml_node root) override
    {
        ++Writes[Text()];
        TShapeObj::XMLWrite(root);
    }
    static inline QString Failing;
    // How often the objects of each name were written.
    static inline std::map<QString, int> Writes;
};

// While it lives, the class factory knows the brittle object and nothing else.
class TBrittleClasses {
public:
    TBrittleClasses() { InstallObjCreators(kTable); }
    ~TBrittleClasses()
    {
        TBrittleObject::Failing.clear();
        TBrittleObject::Writes.clear();
        InstallObjectClasses();
    }
    TBrittleClasses(const TBrittleClasses&) = delete;
    TBrittleClasses& operator=(const TBrittleClasses&) = delete;

private:
    static TShapeObj* Create(TPage* page) { return new TBrittleObject(page); }
    static constexpr TFactoryEntry kTable[] = {{"TBrittleObject", Create}};
};
