// The Metasequoia reader: what a good document gives, the faces and normals
// in game coordinates, the layouts it tolerates and the documents it refuses.
#include "platform/mqo/MqoModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// Metasequoia text goes through ParseMqo, or LoadMqoFile for a path, and the resulting materials,
// triangles and normals are checked in game coordinates. Tests of good input read one fixture file
// and derive variants from it by text replacement, or build a document in a string. Tests of
// refusals take a small valid document, change one passage and expect no model. The last tests cut
// the fixture at successive lengths and damage it at random.
const std::string fixturePath = std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/models/two_objects.mqo";

// Binary mode keeps the line ends as stored, which the replacements on "\n" and "\t" rely on. A
// file that can't be opened gives an empty text, which the parser refuses, so the callers stop at
// their first assertion.
std::string ReadFixture()
{
    std::ifstream file(fixturePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so turning "\n" into "\r\n" doesn't find its
    // own "\n" again. The searched text must not be empty, or the loop would not end. Where
    // nothing matches, the text comes back unchanged and without notice.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Sub(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Twice the signed area of a triangle as the game camera (at z = -500,
// looking along +z, y up) sees it: negative when its corners run clockwise.
float ScreenArea(const MqoVertex* t)
{
    // Only x and y count, as depth doesn't change the turning direction. Corners (0,0), (0,1),
    // (1,0) go up and then right, clockwise, and give 0 * 0 - 1 * 1 = -1.
    return (t[1].position.x - t[0].position.x) * (t[2].position.y - t[0].position.y) -
           (t[1].position.y - t[0].position.y) * (t[2].position.x - t[0].position.x);
}

// The tolerance covers float rounding in computed normals; what names the corner in the failure
// message.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The roof of the fixture: two quads leaning 20 degrees either side of a ridge.
const float sin20 = std::sin(20.0f * 3.14159265f / 180.0f);
// A quad leaning 20 degrees has a unit normal of about 0.342 sideways and 0.940 towards the
// camera, which is where the roof expectations come from.
const float cos20 = std::cos(20.0f * 3.14159265f / 180.0f);

}  // namespace

// ---------------------------------------------------------------- a good document

TEST(MqoReader, ReadsMaterialsWithTheirDefaults)
{
    const std::optional<MqoModel> model = ParseMqo(ReadFixture());
    ASSERT_TRUE(model);
    ASSERT_EQ(model->materials.size(), 2u);

    const MqoMaterial& body = model->materials[0];
    EXPECT_EQ(body.name, "body");
    EXPECT_FLOAT_EQ(body.colour[0], 0.2f);
    EXPECT_FLOAT_EQ(body.colour[1], 0.6f);
    EXPECT_FLOAT_EQ(body.colour[2], 1.0f);
    EXPECT_FLOAT_EQ(body.colour[3], 0.9f);
    EXPECT_FLOAT_EQ(body.diffuse, 0.9f);
    EXPECT_FLOAT_EQ(body.ambient, 0.5f);
    EXPECT_FLOAT_EQ(body.emission, 0.1f);
    EXPECT_FLOAT_EQ(body.specular, 0.3f);
    EXPECT_FLOAT_EQ(body.power, 12.5f);
    EXPECT_EQ(body.texture, "tex/body.png");

    const MqoMaterial& plain = model->materials[1];  // only col written
    EXPECT_EQ(plain.name, "plain");
    EXPECT_FLOAT_EQ(plain.colour[3], 0.75f);
    // From here on the values are the reader's own defaults, since the document gives none for
    // this material.
    EXPECT_FLOAT_EQ(plain.diffuse, 0.8f);
    EXPECT_FLOAT_EQ(plain.ambient, 0.6f);
    EXPECT_FLOAT_EQ(plain.emission, 0.0f);
    EXPECT_FLOAT_EQ(plain.specular, 0.0f);
    EXPECT_FLOAT_EQ(plain.power, 5.0f);
    EXPECT_EQ(plain.texture, "");
}

TEST(MqoReader, ReadsObjectsInOrderWithTrianglesAndMaterials)
{
    const std::optional<MqoModel> model = LoadMqoFile(fixturePath);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->objects.size(), 2u);

    // Vertices are not shared: a triangle owns three in a row, so triangle t starts at 3 * t. The
    // faces give 1 + 2 + 0 + 2 = 5 triangles and thus 15 vertices.
    const MqoObject& front = model->objects[0];
    EXPECT_EQ(front.name, "front");
    EXPECT_TRUE(front.visible);
    // A triangle, a quad (two triangles), a line (none) and two more triangles.
    ASSERT_EQ(front.vertices.size(), 15u);
    // M(0), M(1) twice for the quad, no M, M(2) past the two materials.
    EXPECT_EQ(front.triangleMaterials, (std::vector<int>{0, 1, 1, -1, -1}));
    // UV as written on the first face; none on the others.
    EXPECT_FLOAT_EQ(front.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(front.vertices[2].v, 1.0f);
    // Vertex 9 opens the fourth triangle, behind the first face (0 to 2) and the quad (3 to 8); a
    // face without UV reads as zero.
    EXPECT_FLOAT_EQ(front.vertices[9].u, 0.0f);

    const MqoObject& roof = model->objects[1];
    EXPECT_EQ(roof.name, "roof");
    // A hidden object is still read in full, so leaving it out of the picture is up to whoever
    // uses the model.
    EXPECT_FALSE(roof.visible);
    EXPECT_EQ(roof.vertices.size(), 12u);
    // The round brackets matter: they make four entries of 1, where braces would make the two
    // entries 4 and 1.
    EXPECT_EQ(roof.triangleMaterials, (std::vector<int>(4, 1)));
}

// ---------------------------------------------------------------- coordinates and normals

TEST(MqoReader, FrontViewFaceFacesTheGameCamera)
{
    const std::optional<MqoModel> model = ParseMqo(ReadFixture());
    ASSERT_TRUE(model);
    const MqoObject& front = model->objects[0];

    // V(0 2 1): the modeller lists it clockwise from its front view (+z).
    const MqoVertex* triangle = &front.vertices[0];
    ExpectNear(triangle[0].position, {-10, 0, 0}, "first corner");
    ExpectNear(triangle[1].position, {0, 20, 0}, "second corner");
    // Negating z leaves x and y alone, so the corner order of the document stays clockwise on the
    // game's screen and needs no reversal.
    EXPECT_LT(ScreenArea(triangle), 0.0f) << "clockwise as the game camera sees it";
    for (int i = 0; i < 3; ++i) {
        ExpectNear(triangle[i].normal, {0, 0, -1}, "towards the camera at z = -500");
    }

    // The quad V(3 6 5 4) faces up; its corner 3 was written at z = +10.
    const MqoVertex* quad = &front.vertices[3];
    ExpectNear(quad[0].position, {-10, -5, -10}, "z negated");
    ExpectNear(quad[1].position, {-10, -5, 10}, "z negated");
    // Six vertices, since the quad is split from its first corner into 3 6 5 and 3 5 4.
    for (int i = 0; i < 6; ++i) {
        ExpectNear(quad[i].normal, {0, 1, 0}, "up");
    }
}

TEST(MqoReader, FlatNormalsFollowTheTriangleOrder)
{
    // With shading off, a normal depends on its own triangle alone. If the replacement missed, the
    // roof's ridge would still be averaged and the last two checks would fail.
    const std::optional<MqoModel> model = ParseMqo(ReplaceAll(ReadFixture(), "shading 1", "shading 0"));
    ASSERT_TRUE(model);
    for (const MqoObject& object : model->objects) {
        for (std::size_t t = 0; t < object.vertices.size(); t += 3) {
            const MqoVertex* v = &object.vertices[t];
            // In game coordinates this order of the product points towards the viewer who sees the
            // corners clockwise: for (0,0,0), (0,1,0), (1,0,0) it gives (0,0,-1), towards the
            // camera.
            const Vec3 n = Cross(Sub(v[1].position, v[0].position), Sub(v[2].position, v[0].position));
            // The fixture must hold no triangle without area: its length would be zero and the
            // division would give no number to compare.
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            for (int i = 0; i < 3; ++i) {
                ExpectNear(v[i].normal, {n.x / length, n.y / length, n.z / length}, object.name.c_str());
            }
        }
    }
    // The roof's left quad leans left, its right quad right, both towards the camera.
    const MqoObject& roof = model->objects[1];
    // Vertex 2 is the left quad's corner on the ridge, and vertex 6 is the first corner of the
    // right quad, behind the left one's two triangles.
    ExpectNear(roof.vertices[2].normal, {-sin20, 0, -cos20}, "left quad at the ridge");
    ExpectNear(roof.vertices[6].normal, {sin20, 0, -cos20}, "right quad at the ridge");
}

TEST(MqoReader, SmoothShadingAveragesAcrossShallowEdgesOnly)
{
    const std::string text = ReadFixture();
    const std::optional<MqoModel> smooth = ParseMqo(text);
    ASSERT_TRUE(smooth);
    const MqoObject& roof = smooth->objects[1];
    // Left quad V(0 1 2 3): triangles 0 1 2 and 0 2 3. Corners 2 and 3 sit on the
    // ridge, where the quads meet at 40 degrees, below the 59.5 of facet.
    ExpectNear(roof.vertices[0].normal, {-sin20, 0, -cos20}, "eave: own face only");
    ExpectNear(roof.vertices[1].normal, {-sin20, 0, -cos20}, "eave: own face only");
    // The two face normals add up to (0, 0, -2 * cos20), as their sideways parts cancel; at unit
    // length that is (0, 0, -1).
    ExpectNear(roof.vertices[2].normal, {0, 0, -1}, "ridge: averaged");
    // Vertex 5 is the last corner of triangle 0 2 3, so it is corner 3, the other end of the
    // ridge.
    ExpectNear(roof.vertices[5].normal, {0, 0, -1}, "ridge: averaged");
    ExpectNear(roof.vertices[6].normal, {0, 0, -1}, "ridge, right quad: averaged");

    // A smoothing angle below the 40 degrees keeps the ridge sharp.
    const std::optional<MqoModel> sharp = ParseMqo(ReplaceAll(text, "facet 59.5\n\tvertex 6", "facet 30\n\tvertex 6"));
    // The pattern runs on into "vertex 6" so that the smaller angle reaches only an object with
    // six vertices, the roof. It depends on the exact layout of the fixture: facet directly before
    // vertex, indented by one tab.
    ASSERT_TRUE(sharp);
    ExpectNear(sharp->objects[1].vertices[2].normal, {-sin20, 0, -cos20}, "ridge kept sharp");
    ExpectNear(sharp->objects[1].vertices[6].normal, {sin20, 0, -cos20}, "ridge kept sharp");
}

// A shallow cone of 100 faces: far more faces around its tip than any real
// model has, all within a few degrees of each other, so the tip is smooth.
TEST(MqoReader, SmoothsAVertexSharedByManyFaces)
{
    constexpr int sides = 100;
    // Vertex 0 is the tip at height 1, and vertices 1 to 100 form a rim of radius 10 at height 0.
    // The counts written must match the lines that follow, or the reader refuses the document.
    std::string text = "Metasequoia Document\nFormat Text Ver 1.0\nObject \"cone\" {\n"
                       "\tshading 1\n\tfacet 59.5\n\tvertex " + std::to_string(sides + 1) + " {\n\t\t0 0 1\n";
    for (int i = 0; i < sides; ++i) {
        const float angle = 2.0f * 3.14159265f * i / sides;
        text += "\t\t" + std::to_string(10 * std::cos(angle)) + " " + std::to_string(10 * std::sin(angle)) + " 0\n";
    }
    text += "\t}\n\tface " + std::to_string(sides) + " {\n";
    for (int i = 0; i < sides; ++i) {
        // The rim runs counter-clockwise as seen from +z, so naming the next point before the
        // current one lists the face clockwise. The remainder closes the ring: for i = 99 the
        // corners are 0, 1 and 100.
        text += "\t\t3 V(0 " + std::to_string(1 + (i + 1) % sides) + " " + std::to_string(1 + i) + ")\n";
    }
    text += "\t}\n}\nEof\n";

    const std::optional<MqoModel> model = ParseMqo(text);
    ASSERT_TRUE(model);
    const std::vector<MqoVertex>& vertices = model->objects[0].vertices;
    ASSERT_EQ(vertices.size(), 3u * sides);
    for (int i = 0; i < sides; ++i) {
        // The sideways parts of the normals cancel around the ring, which leaves the tip pointing
        // straight at the camera. That only works out if all 100 faces enter the average.
        ExpectNear(vertices[3 * i].normal, {0, 0, -1}, "tip");
        // A rise of 1 over 10 tilts the faces by about 5.7 degrees, so z is near -0.995 and the
        // sideways part near 0.1. The bounds of -0.99 and 0.05 leave room for the averaging
        // between neighbouring faces.
        EXPECT_LT(vertices[3 * i + 1].normal.z, -0.99f) << "rim, towards the camera";
        EXPECT_GT(std::abs(vertices[3 * i + 1].normal.x) + std::abs(vertices[3 * i + 1].normal.y), 0.05f)
            << "rim, leaning out";
    }
}

// ---------------------------------------------------------------- layouts it tolerates

TEST(MqoReader, ReadsCrLfSpacesAndNewerVersions)
{
    const std::string text = ReadFixture();
    const std::optional<MqoModel> plain = ParseMqo(text);
    ASSERT_TRUE(plain);
    // The line ends, the indentation, the version number and added lines of mere white space must
    // all leave the model as it was.
    const std::string variants[] = {
        ReplaceAll(text, "\n", "\r\n"),
        ReplaceAll(text, "\t", "  "),
        ReplaceAll(text, "Ver 1.0", "Ver 1.1"),
        ReplaceAll(text, "\n\t", "\n \t\n\t"),  // blank lines
    };
    for (const std::string& variant : variants) {
        const std::optional<MqoModel> model = ParseMqo(variant);
        ASSERT_TRUE(model) << variant;
        ASSERT_EQ(model->objects.size(), 2u);
        EXPECT_EQ(model->materials[0].texture, "tex/body.png");
        for (std::size_t o = 0; o < 2; ++o) {
            ASSERT_EQ(model->objects[o].vertices.size(), plain->objects[o].vertices.size());
            // In the roof, vertex 2 lies on the ridge and has an averaged normal, so a variant
            // that upset the smoothing there would differ.
            ExpectNear(model->objects[o].vertices[2].normal, plain->objects[o].vertices[2].normal, "same normal");
        }
    }
}

// Skipping a chunk means matching its braces at any depth: the thumbnail and the extra material
// chunk both hold inner blocks, and stopping at the first closing brace would take the rest for
// top-level text. The same goes for the unknown block inside the object.
TEST(MqoReader, SkipsUnknownChunksAndKeepsNameBytes)
{
    // Shift-JIS bytes, among them 0x5C (a backslash) as a second byte.
    const std::string name = "\x83\x5C\x83\x74\x83\x67";
    // The coordinates also try other ways of writing numbers: an exponent, a leading plus, a
    // capital E and a negative zero. The text ends right after Eof, without a line end.
    const std::string text =
        "Metasequoia Document\n"
        "Format Text Ver 1.1\n"
        "CodePage utf8\n"
        "Thumbnail 4 4 24 rgb raw {\n"
        "  00ff00 {\n"
        "  }\n"
        "}\n"
        "MaterialEx2 {\n"
        "  material 0 {\n"
        "    shaderparam {\n"
        "    }\n"
        "  }\n"
        "}\n"
        "Object \"" + name + "\" {\n"
        "  mirror 1\n"
        "  vertexattr {\n"
        "    weit {\n"
        "      0 1.0\n"
        "    }\n"
        "  }\n"
        "  vertex 3 {\n"
        "    0 0 0\n"
        "    0 1e1 0\n"
        "    +1.5E+1 0 -0\n"
        "  }\n"
        "  face 1 {\n"
        "    3 V(0 1 2) M(0)\n"
        "  }\n"
        "}\n"
        "Eof";
    const std::optional<MqoModel> model = ParseMqo(text);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->materials.empty());
    ASSERT_EQ(model->objects.size(), 1u);
    // The name is compared byte for byte, so a reader that took 0x5C for an escape would fail
    // here.
    EXPECT_EQ(model->objects[0].name, name);
    ASSERT_EQ(model->objects[0].vertices.size(), 3u);
    EXPECT_FLOAT_EQ(model->objects[0].vertices[2].position.x, 15.0f);
    // The face does name M(0), but with no materials read that index points at nothing and becomes
    // -1, like a face without M.
    EXPECT_EQ(model->objects[0].triangleMaterials[0], -1) << "no Material chunk: plain white";
}

// ---------------------------------------------------------------- documents it refuses

struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and keep to letters, digits and
    // underscores.
    const char* name;
    const char* from;    // replaced in the small document below
    const char* to;
};

// The table below searches this text for exact passages, so a change to its spacing or numbers
// must be carried over there.
const char* const smallDocument =
    "Metasequoia Document\n"
    "Format Text Ver 1.0\n"
    "Scene {\n"
    "\tamb 0.250 0.250 0.250\n"
    "}\n"
    "Material 1 {\n"
    "\t\"m\" col(1.000 1.000 1.000 1.000) dif(0.800) tex(\"a.png\")\n"
    "}\n"
    "Object \"o\" {\n"
    "\tvisible 15\n"
    "\tfacet 59.5\n"
    "\tvertex 4 {\n"
    "\t\t0.0000 0.0000 0.0000\n"
    "\t\t1.0000 0.0000 0.0000\n"
    "\t\t1.0000 1.0000 0.0000\n"
    "\t\t0.0000 1.0000 0.0000\n"
    "\t}\n"
    "\tface 2 {\n"
    "\t\t3 V(0 1 2) M(0) UV(0 0 1 0 1 1)\n"
    "\t\t4 V(0 1 2 3)\n"
    "\t}\n"
    "}\n"
    "Eof\n";

// Some entries keep everything else consistent, so that one rule alone can refuse them: the second
// vertex list and second material chunk are empty with a matching count of 0, and the
// five-cornered face does list five indices. The index 4294967296 is 2 to the power of 32 and
// would turn into a valid 0 if cut to 32 bits; 1e39 lies above the largest float, about 3.4e38.
const BrokenCase brokenCases[] = {
    {"Empty", smallDocument, ""},
    {"WrongFirstLine", "Metasequoia Document\n", "Metasequoia Document 2\n"},
    {"FirstLineNotFirst", "Metasequoia Document\n", "\nMetasequoia Document\n"},
    {"CompressedFormat", "Format Text", "Format Compress"},
    {"MissingVersion", "Format Text Ver 1.0\n", "Format Text\n"},
    {"VertexCountTooHigh", "vertex 4 {", "vertex 5 {"},
    {"VertexCountTooLow", "vertex 4 {", "vertex 3 {"},
    {"FaceCountTooHigh", "face 2 {", "face 3 {"},
    {"FaceCountTooLow", "face 2 {", "face 1 {"},
    {"MaterialCountTooHigh", "Material 1 {", "Material 2 {"},
    {"MaterialCountTooLow", "Material 1 {", "Material 0 {"},
    {"AbsurdVertexCount", "vertex 4 {", "vertex 4000000000 {"},
    {"CountBeyondAnyInteger", "face 2 {", "face 99999999999999999999999 {"},
    {"NegativeCount", "face 2 {", "face -2 {"},
    {"IndexPastTheVertices", "V(0 1 2 3)", "V(0 1 2 4)"},
    {"NegativeIndex", "V(0 1 2)", "V(0 -1 2)"},
    {"HugeIndex", "V(0 1 2)", "V(0 1 4294967296)"},
    {"TooFewIndices", "V(0 1 2)", "V(0 1)"},
    {"TooManyIndices", "V(0 1 2)", "V(0 1 2 3)"},
    {"NoIndices", "3 V(0 1 2) M(0)", "3 M(0)"},
    {"FiveCorners", "4 V(0 1 2 3)", "5 V(0 1 2 3 0)"},
    {"OneCorner", "4 V(0 1 2 3)", "1 V(0)"},
    {"ShortUv", "UV(0 0 1 0 1 1)", "UV(0 0 1 0 1)"},
    {"UnclosedItem", "M(0)", "M(0"},
    {"MaterialWithoutName", "\"m\" col", "col"},
    {"ShortColour", "col(1.000 1.000 1.000 1.000)", "col(1.000 1.000 1.000)"},
    {"UnterminatedTexture", "tex(\"a.png\")", "tex(\"a.png)"},
    {"UnterminatedName", "Object \"o\" {", "Object \"o {"},
    {"LetterInNumber", "1.0000 1.0000 0.0000", "1.0000 1.O000 0.0000"},
    {"TrailingJunk", "1.0000 1.0000 0.0000", "1.0000 1.0000 0.0000x"},
    {"ExtraCoordinate", "1.0000 1.0000 0.0000", "1.0000 1.0000 0.0000 1.0000"},
    {"MissingCoordinate", "1.0000 1.0000 0.0000", "1.0000 1.0000"},
    {"NotANumber", "0.0000 1.0000 0.0000", "nan 1.0000 0.0000"},
    {"Infinity", "0.0000 1.0000 0.0000", "inf 1.0000 0.0000"},
    {"OutOfFloatRange", "0.0000 1.0000 0.0000", "1e39 1.0000 0.0000"},
    {"BareExponent", "0.0000 1.0000 0.0000", "1e 1.0000 0.0000"},
    {"DoubleSign", "0.0000 1.0000 0.0000", "+-1 1.0000 0.0000"},
    {"BadFacet", "facet 59.5", "facet fifty"},
    {"BadVisible", "visible 15", "visible 1.5"},
    {"TwoVertexLists", "\t}\n\tface", "\t}\n\tvertex 0 {\n\t}\n\tface"},
    {"TwoMaterialChunks", "Object \"o\"", "Material 0 {\n}\nObject \"o\""},
    {"ObjectNotClosed", "\t}\n}\nEof", "\t}\nEof"},
    {"UnknownChunkNotClosed", "\tamb 0.250 0.250 0.250\n}\n", "\tamb 0.250 0.250 0.250\n"},
    {"StrayClosingBrace", "Eof", "}\nEof"},
    {"NoEof", "Eof\n", ""},
    {"CutInsideVertices", "\t\t1.0000 1.0000 0.0000\n\t\t0.0000 1.0000 0.0000\n\t}\n\tface 2 {\n"
                          "\t\t3 V(0 1 2) M(0) UV(0 0 1 0 1 1)\n\t\t4 V(0 1 2 3)\n\t}\n}\nEof\n",
     "\t\t1.0000 1.00"},
};

// GoogleTest finds this function through the type of its argument and prints the case by name;
// without it, it would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.name;
}

class MqoBrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(MqoBrokenDocument, GivesNoModel)
{
    const BrokenCase& c = GetParam();
    std::string text = smallDocument;
    const std::size_t at = text.find(c.from);
    // A passage that is no longer in the document must stop the test here, as replacing at npos
    // would throw.
    ASSERT_NE(at, std::string::npos) << c.name;
    // Only the first match changes, unlike in ReplaceAll: "1.0000 1.0000 0.0000" hits the third
    // vertex, "V(0 1 2)" the first face.
    text.replace(at, std::string_view(c.from).size(), c.to);
    EXPECT_FALSE(ParseMqo(text)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MqoBrokenDocument, ::testing::ValuesIn(brokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// The refusals above mean something only if the unchanged document loads; otherwise they would all
// pass for a fault it already had. One triangle and one quad give 3 + 6 = 9 vertices.
TEST(MqoReader, SmallDocumentItselfIsGood)
{
    const std::optional<MqoModel> model = ParseMqo(smallDocument);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->objects[0].vertices.size(), 9u);
}

TEST(MqoReader, EveryCutBeforeEofGivesNoModel)
{
    const std::string text = ReadFixture();
    const std::size_t eof = text.rfind("Eof");
    // The lengths run from the empty text up to "Eo", so no cut holds the full closing word. The
    // views point into the longer text with no terminator at the cut, so the reader has to go by
    // the length it is given.
    for (std::size_t length = 0; length < eof + 3; ++length) {
        ASSERT_FALSE(ParseMqo(std::string_view(text).substr(0, length))) << "cut at " << length;
    }
    EXPECT_TRUE(ParseMqo(std::string_view(text).substr(0, eof + 3)));
}

// Random damage must never crash or read outside the text (run under a
// sanitizer to see the latter); whether a damaged document loads is not asked.
TEST(MqoReader, SurvivesRandomDamage)
{
    const std::string original = ReadFixture();
    // Characters that carry structure or numbers, plus a zero byte and a byte outside ASCII. The
    // array has no terminator, so sizeof is exactly the 14 choices.
    const char bytes[] = {'{', '}', '(', ')', '"', '\n', '\r', ' ', '-', '9', '.', 'e', '\0', '\x83'};
    // A fixed seed, so that a crash in some round comes back on the next run.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing could empty the text, and the remainder by its size would then divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = bytes[random() % sizeof(bytes)]; break;
            // Takes out 1 to 8 bytes; near the end, erase stops at the last byte by itself.
            case 1: text.erase(at, 1 + random() % 8); break;
            default: text.insert(at, 1, bytes[random() % sizeof(bytes)]); break;
            }
        }
        const std::optional<MqoModel> model = ParseMqo(text);
        if (model) {
            for (const MqoObject& object : model->objects) {
                // Whatever still loads must keep three vertices per triangle, as code that walks
                // both lists together depends on it.
                ASSERT_EQ(object.vertices.size(), 3 * object.triangleMaterials.size());
            }
        }
    }
}

// A file that can't be found is reported like a broken one, by an empty result and not by an
// exception.
TEST(MqoReader, MissingFileGivesNoModel)
{
    EXPECT_FALSE(LoadMqoFile(std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/models/missing.mqo"));
}
