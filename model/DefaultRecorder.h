#pragma once
// A record of the defaults objects give when they write and read their stored values, for
// tests. A value equal to the default a class writes against is left out, and reading the
// absent key gives the default the class reads with: for a key the page's table of
// defaults does not list, the two must be the same, or the value comes back changed.
//
// While a recorder lives (one at a time, on the thread that reads and writes pages),
// TShapeObj notes in it each boolean, colour, number and vector component written against
// a default, and each read with one (integers too; integers and strings are written
// whatever their value, and texts are read without a default). Otherwise nothing is noted,
// at the cost of one test of a pointer.

#include <QString>

#include <string>
#include <vector>

class TShapeObj;

class TDefaultRecorder {
public:
    struct TUse {
        const TShapeObj* Obj;
        std::string Class; // the object's class name
        QString Key;       // a vector's component by its own key ("Vax")
        bool Writing;
        double Default; // a boolean as 1 or 0, a colour or an integer as its number
    };

    TDefaultRecorder();
    ~TDefaultRecorder();
    TDefaultRecorder(const TDefaultRecorder&) = delete;
    TDefaultRecorder& operator=(const TDefaultRecorder&) = delete;

    static TDefaultRecorder* Active() { return FActive; }
    void Note(const TShapeObj& obj, const QString& key, bool writing, double fallback);

    std::vector<TUse> Uses;

private:
    static inline TDefaultRecorder* FActive = nullptr;
};
