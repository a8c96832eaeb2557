/*
 * Registers the one live recorder in a static pointer for its lifetime and appends each noted use.
 */
#include "model/DefaultRecorder.h"

#include "model/ShapeObj.h"

#include <QtGlobal>

TDefaultRecorder::TDefaultRecorder()
{
    // A second recorder while one lives fails this assertion.
    Q_ASSERT(!FActive);
    FActive = this;
}

TDefaultRecorder::~TDefaultRecorder()
{
    FActive = nullptr;
}

void TDefaultRecorder::Note(const TShapeObj& obj, const QString& key, bool writing, double fallback)
{
    Uses.push_back({&obj, obj.ClassName(), key, writing, fallback});
}
