/*
 * Builds the fixed scene that the view draws and that page objects hang their nodes on. The
 * constructor sets up a camera looking down -z, a light that rides with it, and seven fixed lights
 * that start switched off. It then nests three dummy nodes, and under the innermost one it places
 * hidden holders for projection lines, the 3D content holder with the grid, the axis segments and
 * their arrowheads. Last come the bitmap fonts for labels, the named material entries and the
 * render buffer bound to the camera.
 */
#include "model/ViewScene.h"

namespace {

const QVector4D kRed(1, 0, 0, 1);
const QVector4D kGreen(0, 0.5f, 0, 1);
const QVector4D kBlue(0, 0, 1, 1);

// Places a light at a fixed world position under parent; it starts not shining and adds nothing to
// the picture until Shining is set elsewhere.
TGLLightSource* FixedLight(TGLBaseSceneObject* parent, float x, float y, float z)
{
    auto* light = new TGLLightSource(parent);
    light->SetPosition(x, y, z);
    light->Shining = false;
    return light;
}

// The shadows of straight lines on one plane of the three views, in the colour the
// curves' shadows on that plane have.
TGLLines* ProjectLines(TGLBaseSceneObject* parent, const QVector4D& colour)
{
    // The lines are drawn as separate two-node segments with small cube markers at the nodes, and
    // they are left out of picking.
    auto* lines = new TGLLines(parent);
    lines->LineColor = colour;
    lines->LineWidth = 2.0f;
    lines->SetNodesAspect(TGLLineNodesAspect::Cube);
    lines->SetNodeSize(0.1f);
    lines->SetSplineMode(TGLLineSplineMode::Segments);
    lines->Pickable = false;
    return lines;
}

// An arrowhead at the end of an axis, its apex along the axis, labelled in its colour.
TGLCone* AxisCone(TGLBaseSceneObject* parent, const QVector3D& axis, const QVector4D& colour,
                  const QString& name)
{
    auto* cone = new TGLCone(parent);
    cone->SetBottomRadius(0.07f);
    cone->SetHeight(0.3f);
    // The cone sits 10 units along its axis, at the far end of the matching segment in GLLinesXYZ;
    // for the axis (0, 1, 0) that is (0, 10, 0).
    cone->SetPosition(TVector4f(axis * 10.0f, 1.0f));
    // The cone's apex points along its local y axis, i.e. Up; Direction is any normal to it.
    const QVector3D normal = axis.z() == 0.0f ? QVector3D(0, 0, 1) : QVector3D(0, 1, 0);
    // Direction must not be parallel to Up: the z cone gets (0, 1, 0), and the x and y cones get
    // (0, 0, 1).
    cone->SetDirection(TVector4f(normal, 0.0f));
    cone->SetUp(TVector4f(axis, 0.0f));
    cone->EditMaterial().FrontProperties.Diffuse = colour;
    cone->Pickable = false;
    auto* label = new TGLAbsoluteHUDText(cone);
    label->Text = name;
    // The label's colour copies the cone's RGB and drops its alpha.
    label->Font.Color = QColor::fromRgbF(colour.x(), colour.y(), colour.z());
    label->Pickable = false;
    return cone;
}

TGLBitmapFont Font(const QString& family, const QColor& colour, int height = 43, int hspace = 0)
{
    TGLBitmapFont font;
    font.Family = family;
    font.Color = colour;
    font.CharHeight = height;
    font.HSpace = hspace;
    return font;
}

// Takes the font by value and returns the changed copy, so it can wrap a Font(...) call directly.
TGLBitmapFont Styled(TGLBitmapFont font, bool bold, bool italic, bool underline = false)
{
    font.Bold = bold;
    font.Italic = italic;
    font.Underline = underline;
    return font;
}

} // namespace

TViewScene::TViewScene() : GLCadencer11(&GLScene1)
{
    TGLBaseSceneObject* root = GLScene1.Objects();

    // The default 2D view: looking down -z onto the x-y plane.
    GLCamera1 = new TGLCamera(root);
    GLCamera1->DepthOfView = 300.0f;
    GLCamera1->FocalLength = 500.0f;
    GLCamera1->NearPlaneBias = 0.2f;
    GLCamera1->CameraStyle = TGLCameraStyle::InfinitePerspective;
    // At z = 70 the x-y plane lies 70 units ahead of the camera, well inside the DepthOfView of
    // 300.
    GLCamera1->SetPosition(0, 0, 70);
    GLCamera1->SetDirection(TVector4f(0, 0, -1, 0));
    GLCamera1->SetUp(TVector4f(0, 1, 0, 0));

    // Parented to the camera, so it moves with the eye; unlike the lights made by FixedLight, it
    // is not switched off.
    GLLightEye = new TGLLightSource(GLCamera1);
    GLLightEye->Ambient = QVector4D(0.3f, 0.3f, 0.3f, 1.0f);

    // Six of the fixed lights sit 20 units out along each axis direction, and the centre light
    // sits at the origin.
    GLLightTop = FixedLight(root, 0, 20, 0);
    GLLightTop->ConstAttenuation = 10.0f;
    GLLightTop->LinearAttenuation = 10.0f;
    GLLightBottom = FixedLight(root, 0, -20, 0);
    GLLightFront = FixedLight(root, 0, 0, -20);
    GLLightBack = FixedLight(root, 0, 0, 20);
    GLLightBack->Ambient = QVector4D(0.1f, 0.1f, 0.1f, 1.0f);
    GLLightBack->Diffuse = QVector4D(0.7f, 0.7f, 0.7f, 1.0f);
    GLLightBack->Specular = QVector4D(0.85f, 0.85f, 0.85f, 1.0f);
    GLLightL = FixedLight(root, -20, 0, 0);
    GLLightR = FixedLight(root, 20, 0, 0);
    GLLightCenter = FixedLight(root, 0, 0, 0);

    // Three nested dummies; everything else the page shows hangs below GLDummyBase.
    GLDummyWei = new TGLDummyCube(root);
    GLDummyJin = new TGLDummyCube(GLDummyWei);
    GLDummyBase = new TGLDummyCube(GLDummyJin);

    // Hidden holder for the three projection line sets, one per axis colour: red x, green y, blue
    // z.
    GLDummyPrj = new TGLDummyCube(GLDummyBase);
    GLDummyPrj->Visible = false;
    ProjectLinesX = ProjectLines(GLDummyPrj, kRed);
    ProjectLinesY = ProjectLines(GLDummyPrj, kGreen);
    ProjectLinesZ = ProjectLines(GLDummyPrj, kBlue);
    GLDummyPrjTrace = new TGLDummyCube(GLDummyBase);
    GLDummyPrjTrace->Visible = false;

    GLDummy3D = new TGLDummyCube(GLDummyBase);

    GLLinesPublic = new TGLLines(GLDummy3D);
    GLLinesPublic->AntiAliased = true;
    GLLinesPublic->Pickable = false;
    GLLinesPublic->SetNodesAspect(TGLLineNodesAspect::Invisible);

    GLXYZGrid1 = new TGLXYZGrid(GLDummy3D);
    GLXYZGrid1->Pickable = false;
    GLXYZGrid1->AntiAliased = true;
    GLXYZGrid1->LineWidth = 0.5f;
    GLXYZGrid1->LineColor = QVector4D(0.91f, 0.76f, 0.65f, 1.0f);
    // Grid steps are 1 unit: x runs from -14 to 14, and y and z from -12 to 12. Only the x-y part
    // (gpXY) is drawn at first.
    GLXYZGrid1->SetXSamplingScale({-14.0f, 14.0f, 1.0f});
    GLXYZGrid1->SetYSamplingScale({-12.0f, 12.0f, 1.0f});
    GLXYZGrid1->SetZSamplingScale({-12.0f, 12.0f, 1.0f});
    GLXYZGrid1->SetParts(gpXY);

    // Three segments; the z one collapses to the origin in 2D.
    GLLinesXYZ = new TGLLines(GLXYZGrid1);
    GLLinesXYZ->SetSplineMode(TGLLineSplineMode::Segments);
    GLLinesXYZ->SetUseNodeColorForLines(true);
    GLLinesXYZ->SetNodesAspect(TGLLineNodesAspect::Invisible);
    GLLinesXYZ->Pickable = false;
    GLLinesXYZ->SetNodes({{{-10, 0, 0}, kRed},
                          {{10, 0, 0}, kRed},
                          {{0, -10, 0}, kGreen},
                          {{0, 10, 0}, kGreen},
                          {{0, 0, 0}, kBlue},
                          {{0, 0, 0}, kBlue}});
    GLConexx = AxisCone(GLLinesXYZ, {1, 0, 0}, kRed, QStringLiteral("x"));
    GLConeyy = AxisCone(GLLinesXYZ, {0, 1, 0}, kGreen, QStringLiteral("y"));
    GLConezz = AxisCone(GLLinesXYZ, {0, 0, 1}, kBlue, QStringLiteral("z"));
    // Hidden to match the z segment, which collapses to the origin.
    GLConezz->Visible = false;

    // The holder and its pipe both start hidden.
    GLDummyXYZ = new TGLDummyCube(GLDummy3D);
    GLDummyXYZ->Visible = false;
    GLPipeZ = new TGLPipe(GLDummyXYZ);
    GLPipeZ->Visible = false;
    GLPipeZ->Pickable = false;
    GLLinesX = new TGLLines(GLDummy3D);
    GLLinesY = new TGLLines(GLDummy3D);
    GLLinesZ = new TGLLines(GLDummy3D);

    // Bitmap fonts are kept as values and copied into labels. The three fonts built from Chinese
    // family names are all bold and not italic.
    FontNormal = Font(QStringLiteral("Times New Roman"), Qt::black);
    FontRoman = Styled(Font(QStringLiteral("Times New Roman"), Qt::blue, 32, -10), false, true);
    FontRomanBig = Font(QStringLiteral("Times New Roman"), Qt::blue, 56, -10);
    FontAxeNumber = Font(QStringLiteral("Times New Roman"), Qt::white);
    FontSymbol = Styled(Font(QStringLiteral("Symbol"), Qt::white, 43, -16), false, true);
    FontSymbolUnderline =
        Styled(Font(QStringLiteral("Symbol"), Qt::black, 43, -16), false, true, true);
    FontTextSONG = Styled(Font(QStringLiteral("宋体"), Qt::black), true, false);
    FontTextKAI = Styled(Font(QStringLiteral("楷体"), Qt::black), true, false);
    FontTextHEI = Styled(Font(QStringLiteral("黑体"), Qt::black), true, false);

    GLAbsoluteHUDTextXYZ = new TGLAbsoluteHUDText(GLDummy3D);
    GLAbsoluteHUDTextXYZ->Font = FontTextSONG;
    GLAbsoluteHUDTextXYZ->Pickable = false;
    DummyJiFen = new TGLDummyCube(GLDummy3D);

    // Registers named material entries with default settings; only LibMaterial gets transparency
    // blending and no face culling.
    for (const char* name : {"AminateCtrPlay", "AminateCtrPause", "AminateCtrPos", "BottonDown",
                             "BottonUp", "ButtonLeft", "PointPenPic", "c"})
        GLMaterialLibrary1.Add(QLatin1String(name));
    TGLMaterial& lib = GLMaterialLibrary1.Add(QStringLiteral("LibMaterial"));
    lib.BlendingMode = TGLBlendingMode::Transparency;
    lib.FaceCulling = TGLFaceCulling::NoCull;

    // The render buffer draws through GLCamera1 at 800 by 600 on an off-white background.
    Buffer.Camera = GLCamera1;
    Buffer.Width = 800;
    Buffer.Height = 600;
    Buffer.BackgroundColor = QColor(255, 251, 240);
}
