// A smooth path through hand-placed nodes, for laying roads and rivers in a scene.
//
// PathNode objects under a PathCurve's object (the object itself and its descendants, in
// hierarchy order) are the path's control points. The path is parameterised by progress:
// the cumulative straight-line (chord) distance from node to node, 0 at the first node and
// `lenght` at the last. Each node also carries per-node values (two free channels, a
// physics weight, a width multiplier, a sideways extrusion) that become curves over the
// same progress. MeshMaker samples all of them to build a ribbon along the path.
//
// The inverse query, PosToProgress, finds the progress nearest to a world point. A coarse
// spatial hash of path samples (20-unit cells, built on the first query and grown by later
// ones) keeps it to a handful of evaluations instead of a scan of the whole path.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace harfriz {

enum class PathNodeTangentMode { Auto = 0, Custom = 1, CustomTime = 2, Handle = 3 };

class PathNode : public engine::Behaviour {
  public:
    PathNodeTangentMode mode = PathNodeTangentMode::Auto;
    engine::Vector3 pos{};  // world position, refreshed at start and at every curve rebuild
    float inTan_x = 0, outTan_x = 0, inTan_y = 0, outTan_y = 0, inTan_z = 0, outTan_z = 0;
    // Progress of the node: written by the rebuild for Custom and Handle, read for CustomTime.
    float time = 0;
    float metaData1 = 0, metaData2 = 0;
    float physicsWeight = 1;
    float widthMul = 1;
    float extrude = 0;

    void Start() override;
};

// A signed sideways distance from the path and the progress it is measured at.
struct WayPointData {
    float extrude = 0;
    float progress = 0;
    WayPointData() = default;
    WayPointData(float extrude_, float progress_) : extrude(extrude_), progress(progress_) {}
};

class PathCurve : public engine::Behaviour {
  public:
    std::vector<engine::Ref<PathNode>> nodes;
    engine::AnimationCurve xCurve, yCurve, zCurve;
    engine::AnimationCurve metaDataCurve1, metaDataCurve2, physicsWeightCurve;
    engine::AnimationCurve widthMulCurve, extrudeCurve;
    bool loop = false;  // a closed path (last node back on the first): queries wrap round the join
    bool debugMode = false;
    engine::Color gizmoColor{1, 0, 0, 1};
    bool isStatic = false;  // a static path keeps its curves: Refresh does nothing
    float lenght = 0;
    bool isNodesLoaded = false;
    int nodeLen = 0;
    static constexpr int unit = 20;
    std::unordered_map<int64_t, std::vector<float>> _posToProgressClustering;
    std::vector<float> _selectedProgress;
    int _selectedProgressLength = 0;
    bool isInitClustering = false;

    void Start() override { ForceRefresh(); }

    void Refresh() {
        if (!isStatic) ForceRefresh();
    }
    // Collects the nodes (the first time only) and rebuilds every curve from them.
    void ForceRefresh();
    float GetLengthPatch() const { return lenght; }

    engine::Vector3 ProgressToPos(float p) const;
    // Unit direction of travel at p (the zero vector where the path does not move).
    engine::Vector3 ProgressToDir(float p) const;
    engine::Vector3 ProgressToSidePos(float p, float side) const;
    float TimeToMetaData1(float t) const { return metaDataCurve1.Evaluate(t); }
    float TimeToMetaData2(float t) const { return metaDataCurve2.Evaluate(t); }
    float TimeToPhysicsWeight(float t) const { return physicsWeightCurve.Evaluate(t); }
    float TimeToWidthMul(float t) const { return widthMulCurve.Evaluate(t); }
    float TimeToExtrude(float t) const { return extrudeCurve.Evaluate(t); }

    WayPointData GetPointData(engine::Vector3 pos);
    engine::Vector3 GetWayPoint(WayPointData data) const;
    engine::Vector3 GetNearestPoint(engine::Vector3 pos) { return ProgressToPos(PosToProgress(pos)); }

    void InitClusteing();
    // The progress of the path point nearest to `pos` (`p` is not used), within 0 … lenght
    // (0 … lenght wrapped on a loop); 0 on a path of no length and for a non-finite `pos`.
    float PosToProgress(engine::Vector3 pos, float p = 0);

    // Cell keys: cell coordinates (cx, cy, cz) pack into (cx+9999)·10^10 + (cy+9999)·10^5 +
    // (cz+9999); unique while each coordinate lies in -9999 … 11475.
    static int64_t PosToIndex(int x, int y, int z);
    static engine::Vector3 IndexToPos(int64_t index);
    // The key of the 20-unit cell holding a world point (coordinates rounded up, saturating
    // at the int range; NaN counts as 0). Keys of cells outside the range above may collide.
    static int64_t CellKey(engine::Vector3 worldPoint);
    // fmod(v, l), plus l when v < 0; 0 when l is 0.
    static float Repeat(float v, float l);

  private:
    static int CellCoord(float v);
    // A progress brought back onto the path: wrapped on a loop, clamped to the ends otherwise.
    float WrapProgress(float v) const;
    std::vector<float>& ListFor(int64_t key) { return _posToProgressClustering[key]; }
    // The entry of `values` whose path point is nearest to `target` (the first on ties).
    float NearestOf(const std::vector<float>& values, engine::Vector3 target) const;
};

struct CurveUtil {
    // A flat key at (time, value), then the curve's last key smoothed with weight 1.
    static void AddLSmoothKey(engine::AnimationCurve& curve, float time, float value);
};

}  // namespace harfriz
