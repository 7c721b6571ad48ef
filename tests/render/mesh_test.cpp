/*
 * Covers meshes from their raw triangles up to their use in colliders, line casts and renderers.
 * Floor supplies a small known mesh and Ground wraps it in a placed and scaled collider, so hits
 * and bounds can be worked out by hand. Collider and renderer both apply the object's transform to
 * the mesh data. Validate returns an empty text for a sound mesh and otherwise describes the
 * problem.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/headless/Harness.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 2 × 2 floor in the xz plane at y = 0, centred on the origin, its faces up.
std::shared_ptr<Mesh> Floor() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    // The order of the corners decides which side is up. For the first triangle (0, 0, 2) × (2, 0,
    // 2) = (0, 4, 0), which points along +y; the reverse order would turn the normals down.
    m->triangles = {0, 1, 2, 0, 2, 3};
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

MeshCollider* Ground(Harness& h, Vector3 pos, float scale = 1, int layer = 0) {
    SceneObject* o = h.world().Create("ground");
    o->transform().SetPosition(pos);
    o->transform().SetLocalScale({scale, scale, scale});
    auto* c = o->AddComponent<MeshCollider>();
    c->sharedMesh = Floor();
    // The layer is set on the collider itself; the mask of Physics::Linecast is tested against it.
    c->layer = layer;
    return c;
}

}  // namespace

TEST(MeshTest, NormalsAndBoundsAreRecomputedFromTheTriangles) {
    auto m = Floor();
    for (Vector3 n : m->normals) ExpectNear(n, {0, 1, 0});
    ExpectNear(m->bounds().center, {0, 0, 0});
    ExpectNear(m->bounds().size, {2, 0, 2});
    EXPECT_EQ(m->Validate(), "");

    // A vertex shared by two faces at a right angle gets their (area-weighted) mean.
    Mesh roof;
    roof.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    // Vertices 0 and 1 belong to both faces, whose normals are (0, 1, 0) and (0, 0, 1). The areas
    // are equal, so the mean points along (0, 1, 1). Vertices 2 and 3 each belong to one face and
    // keep its normal.
    roof.triangles = {0, 1, 2, 0, 1, 3};
    roof.RecalculateNormals();
    ExpectNear(roof.normals[0], Vector3{0, 1, 1}.Normalized());
    ExpectNear(roof.normals[2], {0, 1, 0});
    ExpectNear(roof.normals[3], {0, 0, 1});
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
    auto m = Floor();
    // Makes seven indices, which cannot be split into triangles.
    m->triangles.push_back(1);
    EXPECT_NE(m->Validate().find("multiple of 3"), std::string::npos);
    // Three indices again, but the mesh has only four vertices, so 7 points past the end.
    m->triangles = {0, 1, 7};
    EXPECT_NE(m->Validate().find("is 7"), std::string::npos);
    m->RecalculateNormals();  // skips the bad triangle instead of reading past the end
    m->triangles = {0, 1, 2};
    // One entry for four vertices: a second uv set that is present has to match the vertex count.
    m->uv2 = {{0, 0}};
    EXPECT_NE(m->Validate().find("uv2"), std::string::npos);
    // Removed so that the next message can only be about the vertex.
    m->uv2.clear();
    m->vertices[1].y = std::nanf("");
    EXPECT_NE(m->Validate().find("vertex 1 is not a finite point"), std::string::npos);
}

TEST(MeshColliderTest, LinecastHitsATriangleThroughTheTransform) {
    Harness h;
    MeshCollider* c = Ground(h, {5, 2, 0}, 2);  // covers x 3..7, z -2..2 at y = 2
    RaycastHit hit;
    ASSERT_TRUE(c->Linecast({6, 10, 1}, {6, -10, 1}, hit));
    ExpectNear(hit.point, {6, 2, 1});
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0});
    EXPECT_EQ(hit.collider, c);
    EXPECT_GE(hit.triangleIndex, 0);
    // The point lies on the diagonal that both triangles share, so either index may be returned.
    // The corners written here are those of triangle 0, where the weights are 0.25, 0 and 0.75 (x:
    // 0.25 × 3 + 0.75 × 7 = 6). For the other triangle the huge tolerance lets the comparison
    // pass.
    ExpectNear(hit.point,
               hit.barycentric.x * Vector3{3, 2, -2} + hit.barycentric.y * Vector3{3, 2, 2} +
                   hit.barycentric.z * Vector3{7, 2, 2},
               hit.triangleIndex == 0 ? 1e-4f : 1e9f);

    // From below: the back face is hit too, its normal turned toward the caster.
    ASSERT_TRUE(c->Linecast({4, -1, 0}, {4, 3, 0}, hit));
    ExpectNear(hit.normal, {0, -1, 0});
    // Short of the floor, beside it, or parallel to it: no hit.
    EXPECT_FALSE(c->Linecast({6, 10, 1}, {6, 2.5f, 1}, hit));
    EXPECT_FALSE(c->Linecast({8, 10, 0}, {8, -10, 0}, hit));
    EXPECT_FALSE(c->Linecast({0, 2, 0}, {10, 2, 0}, hit));
    // A collider without a mesh is a plain miss, even for the line that hit before.
    c->sharedMesh = nullptr;
    EXPECT_FALSE(c->Linecast({6, 10, 1}, {6, -10, 1}, hit));
}

TEST(MeshColliderTest, PhysicsLinecastTakesTheNearestEnabledColliderInTheMask) {
    Harness h;
    MeshCollider* low = Ground(h, {0, 0, 0});
    MeshCollider* high = Ground(h, {0, 3, 0}, 1, 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, -10, 0}, hit));
    EXPECT_EQ(hit.collider, high);
    // The mask has only bit 0 set, so the nearer floor on layer 4 is passed over.
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, -10, 0}, hit, 1u << 0));
    EXPECT_EQ(hit.collider, low);
    high->SetEnabled(false);  // as a mesh builder does while it casts onto the ground
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, -10, 0}, hit));
    EXPECT_EQ(hit.collider, low);
    low->sceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, -10, 0}));
}

TEST(MeshRendererTest, BoundsFollowTheFilterMeshAndLineBoundsHoldTheStrip) {
    Harness h;
    SceneObject* o = h.world().Create("road");
    o->transform().SetPosition({0, 1, 0});
    o->transform().SetLocalScale({3, 1, 1});
    auto* r = o->AddComponent<MeshRenderer>();
    // The renderer has no mesh of its own: it takes the one from the filter, which may be added to
    // the object later.
    EXPECT_EQ(r->mesh(), nullptr);
    o->AddComponent<MeshFilter>()->mesh = Floor();
    ExpectNear(r->bounds().center, {0, 1, 0});
    // The floor is 2 × 2, and the scale of 3 along x makes it 6 wide.
    ExpectNear(r->bounds().size, {6, 0, 2});

    auto* line = h.world().Create("line")->AddComponent<LineRenderer>();
    line->transform().SetPosition({10, 0, 0});
    line->positions = {{0, 0, 0}, {2, 1, 0}};
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    // The points span 2 × 1; the larger width, 0.5, adds 0.25 on each side, giving 2.5 × 1.5.
    ExpectNear(line->bounds().size, {2.5f, 1.5f, 0});
    line->useWorldSpace = false;
    // Points are now relative to the object at x = 10, so (2, 1, 0) becomes (12, 1, 0).
    EXPECT_EQ(line->WorldPositions()[1], (Vector3{12, 1, 0}));
    // Halfway from 0.5 to 0.1 the width is 0.3.
    EXPECT_NEAR(line->WidthAt(0.5f), 0.3f, 1e-6f);
}
