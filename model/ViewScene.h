#pragma once
// The scene of the one 3D view, built without a display: the camera and lights, the
// rotation nodes, the drawing root under which page objects hang their nodes, the
// grid with the axis lines, the three-view projection lines, the material library,
// the screen fonts and the frame clock. The main window renders it; tests use it as is.

#include "scene/GLCadencer.h"
#include "scene/GLCamera.h"
#include "scene/GLHUD.h"
#include "scene/GLLight.h"
#include "scene/GLLines.h"
#include "scene/GLMaterial.h"
#include "scene/GLPrimitives.h"
#include "scene/GLScene.h"
#include "scene/GLSceneBuffer.h"
#include "scene/GLXYZGrid.h"

struct TViewScene {
    TViewScene();
    TViewScene(const TViewScene&) = delete;
    TViewScene& operator=(const TViewScene&) = delete;

    TGLScene GLScene1;
    TGLSceneBuffer Buffer; // camera and viewport size

    TGLCamera* GLCamera1;
    TGLLightSource* GLLightEye;
    TGLLightSource* GLLightTop;
    TGLLightSource* GLLightBottom;
    TGLLightSource* GLLightFront;
    TGLLightSource* GLLightBack;
    TGLLightSource* GLLightL;
    TGLLightSource* GLLightR;
    TGLLightSource* GLLightCenter;

    TGLDummyCube* GLDummyWei;  // pitch
    TGLDummyCube* GLDummyJin;  // yaw
    TGLDummyCube* GLDummyBase; // handedness (z scale -1 for left-handed axes)
    TGLDummyCube* GLDummyPrj;  // three-view projection, hidden at start
    TGLLines* ProjectLinesX;
    TGLLines* ProjectLinesY;
    TGLLines* ProjectLinesZ;
    TGLDummyCube* GLDummyPrjTrace;
    TGLDummyCube* GLDummy3D; // drawing root of page objects
    TGLLines* GLLinesPublic; // construction preview
    TGLXYZGrid* GLXYZGrid1;  // its frame is the world frame
    TGLLines* GLLinesXYZ;    // the three axis segments
    TGLCone* GLConexx;
    TGLCone* GLConeyy;
    TGLCone* GLConezz;
    TGLDummyCube* GLDummyXYZ;
    TGLPipe* GLPipeZ;
    TGLLines* GLLinesX;
    TGLLines* GLLinesY;
    TGLLines* GLLinesZ;
    TGLAbsoluteHUDText* GLAbsoluteHUDTextXYZ;
    TGLDummyCube* DummyJiFen; // integral shading

    TGLMaterialLibrary GLMaterialLibrary1;

    TGLBitmapFont FontNormal;
    TGLBitmapFont FontRoman;
    TGLBitmapFont FontRomanBig;
    TGLBitmapFont FontAxeNumber;
    TGLBitmapFont FontSymbol;
    TGLBitmapFont FontSymbolUnderline;
    TGLBitmapFont FontTextSONG;
    TGLBitmapFont FontTextKAI;
    TGLBitmapFont FontTextHEI;

    TGLCadencer GLCadencer11;
};
