// The path curve through hand-placed nodes and the ribbon mesh built along it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Engine.h"
#include "presentation/MeshMaker.h"
#include "presentation/PathCurve.h"

using namespace harfriz;
using engine::Vector3;

namespace {

// Every test gets its own Harness, built before its body runs, so paths and meshes from one test
// are not seen by the next.
class PathTest : public ::testing::Test {
  protected:
    engine::Harness h;

    // A path object with one node per point (world positions), in that order.
    PathCurve* Path(const std::vector<Vector3>& points,
                    PathNodeTangentMode mode = PathNodeTangentMode::Auto) {
        engine::SceneObject* o = engine::CreateObject("Path");
        for (Vector3 p : points) {
            engine::SceneObject* n = engine::CreateObject("Node", &o->transform());
            n->transform().SetPosition(p);
            n->AddComponent<PathNode>()->mode = mode;
        }
        auto* c = o->AddComponent<PathCurve>();
        // No frame is stepped here, so the explicit refresh is what makes lenght, nodes and the
        // node times ready for the caller. Anyone changing a node afterwards calls it again.
        c->ForceRefresh();
        return c;
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

}  // namespace

TEST_F(PathTest, ProgressIsChordLengthAndHoldsTheEnds) {
    PathCurve* c = Path({{0, 0, 0}, {10, 0, 0}});
    EXPECT_FLOAT_EQ(c->lenght, 10);
    ExpectNear(c->ProgressToPos(0), {0, 0, 0});
    ExpectNear(c->ProgressToPos(10), {10, 0, 0});
    ExpectNear(c->ProgressToPos(-5), c->ProgressToPos(0));
    // The direction is a unit vector, not the 10-unit difference between the two nodes.
    ExpectNear(c->ProgressToDir(5), {1, 0, 0});
    EXPECT_EQ(c->ProgressToDir(c->lenght), Vector3{}) << "both samples clamp to the end point";

    // Three nodes: the middle one's progress is its chord distance from the first.
    PathCurve* bent = Path({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}});
    // The first leg is a 3-4-5 triangle, so 5 units long, and the second runs 6 units along z: 5 +
    // 6 = 11. Progress 5 is therefore exactly the middle node.
    EXPECT_FLOAT_EQ(bent->lenght, 11);
    ExpectNear(bent->ProgressToPos(5), {3, 0, 4});
    EXPECT_EQ(bent->nodeLen, 3);
}

TEST_F(PathTest, CustomNodesTakeTheirProgressAndCustomTimeNodesKeepTheirs) {
    PathCurve* c = Path({{0, 0, 0}, {6, 0, 0}, {6, 0, 8}}, PathNodeTangentMode::Custom);
    auto nodes = c->nodes;
    // A value the rebuild has to replace. The legs are 6 and 8 units long, so the nodes end up at
    // 6 and 6 + 8 = 14 whatever was written here.
    nodes[2]->time = 99;
    c->ForceRefresh();
    EXPECT_FLOAT_EQ(nodes[1]->time, 6);
    EXPECT_FLOAT_EQ(nodes[2]->time, 14) << "overwritten on every rebuild";

    // In this mode the rebuild leaves the node's time alone, so 30 survives although the chord
    // length is still 14, and lenght follows the node's time.
    nodes[2]->mode = PathNodeTangentMode::CustomTime;
    nodes[2]->time = 30;
    c->ForceRefresh();
    EXPECT_FLOAT_EQ(nodes[2]->time, 30);
    EXPECT_FLOAT_EQ(c->lenght, 30) << "the last node's own time";
    // The attribute curves keep chord length: the last node's values sit at 14.
    nodes[2]->widthMul = 3;
    c->ForceRefresh();
    EXPECT_FLOAT_EQ(c->TimeToWidthMul(14), 3);
}

TEST_F(PathTest, CellKeysAndRepeat) {
    // The literal pins the packed form of a key, so any change to the packing shows up here. The
    // value is far beyond 32 bits, hence the long long.
    EXPECT_EQ(PathCurve::CellKey({0, 0, 0}), 99990999909999LL);
    // Cells are 20 units wide and coordinates round up: 0.5 / 20 = 0.025 becomes 1, -0.5 / 20 =
    // -0.025 becomes 0, and 20 / 20 is exactly 1.
    EXPECT_EQ(PathCurve::CellKey({0.5f, -0.5f, 20}), PathCurve::PosToIndex(1, 0, 1));
    struct {
        int x, y, z;
    } cells[] = {{0, 0, 0}, {1, 0, 1}, {-9999, -9999, -9999}, {-3, 7, 11475}, {11475, 11475, -20}};
    for (auto c : cells) {
        Vector3 back = PathCurve::IndexToPos(PathCurve::PosToIndex(c.x, c.y, c.z));
        EXPECT_EQ(back, Vector3(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)));
    }
    // A negative value wraps up from the end, -1 + 10 = 9, where the % operator would keep the
    // sign. 25 drops two whole turns and leaves 5.
    EXPECT_FLOAT_EQ(PathCurve::Repeat(-1, 10), 9);
    EXPECT_FLOAT_EQ(PathCurve::Repeat(25, 10), 5);
}

TEST_F(PathTest, NearestPointRoundTripsThroughTheSideDistance) {
    // A level path along x; the points lie 3 units to either side.
    PathCurve* c = Path({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, {60, 0, 0}});
    for (Vector3 p : {Vector3{25, 0, 3}, Vector3{25, 0, -3}, Vector3{47.5f, 0, 3}}) {
        WayPointData d = c->GetPointData(p);
        // The size alone is compared here, because the test does not fix which side of the path
        // counts as positive. The sign check below asks just that the two sides differ.
        EXPECT_NEAR(std::fabs(d.extrude), 3, 0.05f);
        EXPECT_NEAR(d.progress, p.x, 0.05f);
        // Progress and side distance together must lead back to the query, so GetWayPoint has to
        // use the same sign convention as GetPointData.
        ExpectNear(c->GetWayPoint(d), p, 0.05f);
    }
    EXPECT_GT(c->GetPointData({25, 0, 3}).extrude * c->GetPointData({25, 0, -3}).extrude, -1e9f);
    EXPECT_LT(c->GetPointData({25, 0, 3}).extrude * c->GetPointData({25, 0, -3}).extrude, 0)
        << "opposite sides";
    // The nearest point lies on the path itself: x is kept and the 5 units to the side are
    // dropped.
    ExpectNear(c->GetNearestPoint({12, 0, 5}), {12, 0, 0}, 0.05f);
}

TEST_F(PathTest, AQueryFromACellThePathNeverVisitsUsesTheBoundaryValuesNearItsCorner) {
    PathCurve* c = Path({{0, 0, 0}, {30, 0, 0}});
    // Builds the cell map up front, so that the count taken next already includes the path's own
    // cells and a later increase can come just from the query.
    c->InitClusteing();
    const size_t cellsBefore = c->_posToProgressClustering.size();
    ASSERT_FALSE(c->_selectedProgress.empty());
    const Vector3 far{10, 0, 200};  // cell (1, 0, 10): corner (20, 0, 200), far from every sample
    EXPECT_EQ(c->_posToProgressClustering.count(PathCurve::CellKey(far)), 0u);
    float p = c->PosToProgress(far);
    // The candidates are picked for the cell corner at x = 20, but the answer must fit the query
    // itself at x = 10, so the search has to go on from the candidate towards the real point.
    EXPECT_NEAR(p, 10, 0.05f);
    const auto& list = c->_posToProgressClustering.at(PathCurve::CellKey(far));
    ASSERT_EQ(list.size(), 1u) << "none within 30 units of the corner: the single nearest";
    EXPECT_EQ(c->_posToProgressClustering.size(), cellsBefore + 1) << "the new cell stays in the map";
    // Near the path the corner of the query's cell has boundary values within 30 units.
    c->PosToProgress({5, 0, 5});
    EXPECT_GE(c->_posToProgressClustering.at(PathCurve::CellKey({5, 0, 5})).size(), 1u);
}

TEST_F(PathTest, AnEmptyPathHasLengthZeroAndAnswersZero) {
    // No nodes at all, so there is neither a length to divide by nor an end point to clamp to.
    // Each call has to return a plain zero.
    PathCurve* c = Path({});
    EXPECT_EQ(c->lenght, 0);
    EXPECT_EQ(c->ProgressToPos(3), Vector3{});
    EXPECT_FLOAT_EQ(c->PosToProgress({4, 0, 4}), 0);
}

// Nearest progress against a dense scan of the whole path, on open and looping paths of several
// lengths: near the ends of an open path, across the join of a loop, and far from the path.
TEST_F(PathTest, NearestProgressIsTheTrueNearestPointOnOpenAndLoopingPaths) {
    auto circle = [](float radius, int nodes) {
        std::vector<Vector3> points;
        // Runs one past the node count, and i % nodes turns the last index back to 0. The last
        // point is then bit for bit the first, which closes the ring: 12 nodes give 13 points.
        for (int i = 0; i <= nodes; ++i) {
            const float a = 6.2831853f * static_cast<float>(i % nodes) / static_cast<float>(nodes);
            points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
        }
        return points;
    };
    struct Row {
        const char* name;
        std::vector<Vector3> nodes;
        bool loop;
        std::vector<Vector3> queries;
    } rows[] = {
        {"straight 200",
         {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {150, 0, 0}, {200, 0, 0}},
         false,
         {{0.5f, 0, 0}, {3, 0, 2}, {-5, 0, 1}, {100.3f, 0, -4}, {197, 0, 3}, {199.7f, 0, 0}, {230, 0, 0}}},
        {"straight 10",
         {{0, 0, 0}, {10, 0, 0}},
         false,
         {{5, 0, 0}, {0.5f, 0, 1}, {2.5f, 0, -3}, {7.25f, 0, 0}, {9.9f, 0, 2}, {-3, 0, 0}, {15, 0, 5}}},
        {"bent 60",
         {{0, 0, 0}, {20, 0, 0}, {30, 0, 15}, {30, 0, 45}},
         false,
         {{1, 0, 1}, {18, 0, -2}, {29, 0, 20}, {31, 0, 44}, {10, 0, 30}}},
        {"loop r10",
         circle(10, 12),
         true,
         {{11, 0, 0.3f}, {11, 0, -0.3f}, {0, 0, 8}, {-9, 0, -4}, {6, 0, -7}, {9.5f, 0, -1}}},
        {"loop r40",
         circle(40, 16),
         true,
         {{42, 0, 1}, {39, 0, -2}, {0, 0, -45}, {-30, 0, 25}, {28, 0, -29}}},
    };
    for (const Row& row : rows) {
        PathCurve* c = Path(row.nodes);
        // Path has already refreshed the curve with loop unset, and no refresh follows, so the
        // queries below have to respect the flag as it stands when they run.
        c->loop = row.loop;
        const float len = c->lenght;
        for (Vector3 q : row.queries) {
            float truth = 0, truthD = 1e30f;
            // A brute-force scan gives the reference answer. Its 0.005 step is twenty times finer
            // than the 0.1 tolerance, but costs about 50,000 samples for each query on the larger
            // loop, so extra rows slow the test noticeably.
            for (float s = 0; s <= len; s += 0.005f) {
                const float d = Vector3::Distance(q, c->ProgressToPos(s));
                if (d < truthD) {
                    truth = s;
                    truthD = d;
                }
            }
            const float got = c->PosToProgress(q);
            float off = std::fabs(got - truth);
            // If got is 0.03 and truth is len - 0.02, the plain difference is almost a whole lap,
            // though the two lie 0.05 apart across the join. Taking the shorter way round gives
            // that 0.05.
            if (row.loop) off = std::min(off, len - off);  // progress 0 and lenght are one point
            EXPECT_LE(off, 0.1f) << row.name << " query (" << q.x << ", " << q.z << "): " << got
                                 << " but the nearest point is at " << truth;
            EXPECT_GE(got, 0);
            EXPECT_LE(got, len);
        }
    }
}

TEST_F(PathTest, NonFiniteAndFarPointsHaveDefinedCellsAndAnswers) {
    PathCurve* c = Path({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector3 p : {Vector3{nan, 0, 0}, Vector3{0, inf, 0}, Vector3{-inf, nan, 1e30f}}) {
        (void)PathCurve::CellKey(p);  // defined for any point (the sanitizer build checks)
        // One non-finite component is enough to get progress 0, even when the others are ordinary
        // numbers.
        EXPECT_FLOAT_EQ(c->PosToProgress(p), 0);
    }
    // Counted after the non-finite queries, so the comparison at the end covers the finite but
    // distant points alone.
    const size_t cells = c->_posToProgressClustering.size();
    // So far out, single-precision distances to every path point are alike: any progress on
    // the path will do, as long as it is one.
    for (Vector3 p : {Vector3{1e12f, 0, 0}, Vector3{-1e12f, 5, 0}, Vector3{30, 0, 4e9f}}) {
        const float got = c->PosToProgress(p);
        EXPECT_GE(got, 0);
        EXPECT_LE(got, 100);
    }
    EXPECT_EQ(c->_posToProgressClustering.size(), cells) << "cells too far for unique keys are not cached";
}

// ---- the ribbon mesh ----------------------------------------------------------------

TEST_F(PathTest, StripAlongXHasItsColumnsAcrossAndItsFacesUp) {
    PathCurve* c = Path({{0, 0, 0}, {10, 0, 0}});
    auto* m = c->sceneObject().AddComponent<MeshMaker>();
    m->Make();
    const engine::Mesh& mesh = *c->GetComponent<engine::MeshFilter>()->mesh;
    // 12 rows of 4 vertices make 48. The 11 gaps between rows hold 3 quads of 2 triangles each,
    // which makes 66.
    ASSERT_EQ(mesh.vertices.size(), 48u);
    ASSERT_EQ(mesh.triangleCount(), 66);
    EXPECT_TRUE(mesh.Validate().empty());
    // Row 1, first and last column: +z then -z of the path; the middle column is lifted.
    EXPECT_GT(mesh.vertices[4].z, 0);
    EXPECT_LT(mesh.vertices[7].z, 0);
    EXPECT_NEAR(mesh.vertices[4].y, 1, 1e-4f) << "the edge: height 0 plus the unit lift";
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        Vector3 a = mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t)])];
        Vector3 b = mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t + 1)])];
        Vector3 d = mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t + 2)])];
        // The cross product of two edges points out of the face, so a positive y means the winding
        // turns the triangle upwards. One triangle with swapped indices would fail here.
        EXPECT_GT(Vector3::Cross(b - a, d - a).y, 0) << "triangle " << t;
    }
    // Row texture coordinates 0 … 10, then 12 on the last row; across 0 … 1.
    for (int j = 0; j < 12; ++j) EXPECT_FLOAT_EQ(mesh.uv[static_cast<size_t>(4 * j)].x, j < 11 ? j : 12) << j;
    EXPECT_FLOAT_EQ(mesh.uv[3].y, 1);
    EXPECT_EQ(mesh.uv2, mesh.uv);
}

TEST_F(PathTest, NoLengthSegmentsGiveTwoRowsAtTheEnds) {
    PathCurve* c = Path({{0, 0, 0}, {10, 0, 0}});
    auto* m = c->sceneObject().AddComponent<MeshMaker>();
    // Without inner segments the start and end rows remain, 2 * 4 = 8 vertices. Vertex 4 is the
    // first of the second row and so sits at the far end, x = 10.
    m->length_segment = 0;
    m->Make();
    const engine::Mesh& mesh = *c->GetComponent<engine::MeshFilter>()->mesh;
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_NEAR(mesh.vertices[0].x, 0, 1e-4f);
    EXPECT_NEAR(mesh.vertices[4].x, 10, 1e-4f);
}

TEST_F(PathTest, NegativeSegmentCountsLeaveTheMeshAsItWas) {
    PathCurve* c = Path({{0, 0, 0}, {10, 0, 0}});
    auto* m = c->sceneObject().AddComponent<MeshMaker>();
    m->Make();
    // Keeps hold of the mesh from the valid build. The loop compares against this same object, so
    // replacing it with an equal copy would fail too.
    const auto before = c->GetComponent<engine::MeshFilter>()->mesh;
    // Each pair has one negative count and one usable one, so either being negative is enough to
    // stop the build.
    for (auto [w, l] : {std::pair{-1, 10}, std::pair{2, -3}}) {
        m->width_segment = w;
        m->length_segment = l;
        m->Make();
        EXPECT_EQ(c->GetComponent<engine::MeshFilter>()->mesh, before) << w << ", " << l;
    }
    EXPECT_TRUE(before->Validate().empty());
}

TEST_F(PathTest, DrapingFollowsThePhysicsWeight) {
    // Ground: a big quad at y = -2 on layer 3.
    engine::SceneObject* ground = engine::CreateObject("Ground");
    auto quad = std::make_shared<engine::Mesh>();
    quad->vertices = {{-50, -2, -50}, {50, -2, -50}, {50, -2, 50}, {-50, -2, 50}};
    // Both triangles are wound to face up, towards the path above. For the first, edges (100, 0,
    // 100) and (100, 0, 0) give a cross product with y = 10000.
    quad->triangles = {0, 2, 1, 0, 3, 2};
    auto* col = ground->AddComponent<engine::MeshCollider>();
    col->sharedMesh = quad;
    col->layer = 3;

    for (float weight : {0.0f, 1.0f}) {
        PathCurve* c = Path({{0, 0, 0}, {10, 0, 0}});
        for (auto& n : c->nodes) n->physicsWeight = weight;
        // Path refreshed the curve before the weights were set, so a second refresh follows the
        // change, as with any edited node value.
        c->ForceRefresh();
        auto* m = c->sceneObject().AddComponent<MeshMaker>();
        m->fixByPhysics = true;
        // A mask with one bit per layer: bit 3 matches the ground's layer above. If the two drift
        // apart, the ground is no longer selected.
        m->physicsLayer = 1u << 3;
        m->gnerateCollider = true;
        m->Make();
        const engine::Mesh& mesh = *c->GetComponent<engine::MeshFilter>()->mesh;
        // The middle-ish column (c = 1/3): flat point y = 0, ground target y = -2 + height(1/3).
        const float target = -2 + m->heightCurve.Evaluate(1.0f / 3);
        // Vertex 5 is row 1, column 1, a third of the way across. Weight 0 leaves it at the path's
        // own height, and weight 1 puts it on the ground plus the curve's height there.
        EXPECT_NEAR(mesh.vertices[5].y, weight == 0 ? 0 : target, 1e-3f) << "weight " << weight;
        // The collider has to share the very mesh that is drawn, not hold a copy of it.
        EXPECT_EQ(c->GetComponent<engine::MeshCollider>()->sharedMesh.get(), &mesh);
        // The step after the destroy lets it take effect, so the first path and its generated
        // collider are gone before the second weight is tried.
        engine::Destroy(&c->sceneObject());
        h.Step();
    }
}
