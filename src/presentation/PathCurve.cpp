/*
 * Turns scene nodes into curves keyed by progress and answers queries in both directions.
 * ForceRefresh lays the keys, and the forward queries evaluate those curves at a progress. The
 * inverse query, PosToProgress, first needs the sample table from InitClusteing, which rebuilds
 * the curves itself, so a caller can start with either kind of query once the nodes exist. It
 * takes a rough candidate from the table, scans around it and then narrows the best sample down.
 */
#include "presentation/PathCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace harfriz {

using engine::Vector3;

namespace {

// A cross product with this axis has no y part, so sideways offsets stay level even where the path
// climbs.
const Vector3 kUp{0, 1, 0};

engine::Keyframe Explicit(float time, float value, float in, float out) {
    engine::Keyframe k;
    k.time = time;
    k.value = value;
    k.inTangent = in;
    k.outTangent = out;
    return k;
}

}  // namespace

void PathNode::Start() {
    pos = transform().position();
}

// The node list is gathered once, behind isNodesLoaded; later calls reread the positions of the
// same nodes. nodeLen counts the nodes collected, including any destroyed since.
void PathCurve::ForceRefresh() {
    if (!isNodesLoaded) {
        nodes.clear();
        for (PathNode* n : sceneObject().GetComponentsInChildren<PathNode>())
            if (n->enabled()) nodes.emplace_back(n);
        nodeLen = static_cast<int>(nodes.size());
        isNodesLoaded = true;
    }
    for (engine::AnimationCurve* c : {&xCurve, &yCurve, &zCurve, &metaDataCurve1, &metaDataCurve2,
                                      &physicsWeightCurve, &widthMulCurve, &extrudeCurve})
        *c = engine::AnimationCurve();

    // Nodes destroyed since they were collected are skipped.
    std::vector<PathNode*> live;
    for (auto& r : nodes)
        if (r) live.push_back(r.get());
    float s = 0;
    // s is the chord distance so far: nodes at (0,0,0), (3,0,4) and (3,0,10) get 0, 5 and 11.
    for (size_t i = 0; i < live.size(); ++i) {
        PathNode& n = *live[i];
        Vector3 q = n.transform().position();
        n.pos = q;
        switch (n.mode) {
            case PathNodeTangentMode::Auto:
                xCurve.AddKey(s, q.x);
                yCurve.AddKey(s, q.y);
                zCurve.AddKey(s, q.z);
                break;
            case PathNodeTangentMode::Custom:
            case PathNodeTangentMode::Handle:
                xCurve.AddKey(Explicit(s, q.x, n.inTan_x, n.outTan_x));
                yCurve.AddKey(Explicit(s, q.y, n.inTan_y, n.outTan_y));
                zCurve.AddKey(Explicit(s, q.z, n.inTan_z, n.outTan_z));
                n.time = s;
                break;
            // CustomTime keys the position at the node's own time. s still advances by the chord,
            // and the per-node value curves below stay keyed by s.
            default:
                xCurve.AddKey(Explicit(n.time, q.x, n.inTan_x, n.outTan_x));
                yCurve.AddKey(Explicit(n.time, q.y, n.inTan_y, n.outTan_y));
                zCurve.AddKey(Explicit(n.time, q.z, n.inTan_z, n.outTan_z));
                break;
        }
        metaDataCurve1.AddFlatKey(s, n.metaData1);
        metaDataCurve2.AddFlatKey(s, n.metaData2);
        physicsWeightCurve.AddFlatKey(s, n.physicsWeight);
        widthMulCurve.AddKey(s, n.widthMul);
        extrudeCurve.AddKey(s, n.extrude);
        if (i + 1 < live.size()) s += Vector3::Distance(q, live[i + 1]->transform().position());
    }
    // Read from the last position key, not from s, so a final CustomTime node sets the length
    // through its own time.
    lenght = xCurve.length() > 0 ? xCurve[xCurve.length() - 1].time : 0;
}

Vector3 PathCurve::ProgressToPos(float p) const {
    return {xCurve.Evaluate(p), yCurve.Evaluate(p), zCurve.Evaluate(p)};
}

Vector3 PathCurve::ProgressToDir(float p) const {
    Vector3 d = ProgressToPos(p + 0.02f) - ProgressToPos(p);
    // Two samples that coincide would mean dividing by zero, so they give the zero vector.
    if (d.Length() < 0.00001f) return {};
    return d / d.Length();
}

Vector3 PathCurve::ProgressToSidePos(float p, float side) const {
    Vector3 at = ProgressToPos(p);
    // Both branches give a vector pointing against the travel, so `side` keeps its meaning when
    // the last stretch switches to the sample behind. Travelling along +x, side 2 lands at z - 2,
    // the opposite hand to GetWayPoint's extrude.
    Vector3 b = p + 0.01f < lenght ? at - ProgressToPos(p + 0.01f) : ProgressToPos(p - 0.01f) - at;
    return at + Vector3::Cross(b.Normalized(), kUp) * side;
}

// The inverse of GetWayPoint for level offsets square to the path. On a path along +x, a point 2
// units towards +z has a cross product with positive y, giving extrude +2, and GetWayPoint leads
// back to z + 2. Height difference also counts in the length, and a point straight above the path
// takes the positive sign.
WayPointData PathCurve::GetPointData(Vector3 pos) {
    float progress = PosToProgress(pos);
    Vector3 o = pos - ProgressToPos(progress);
    float sign = Vector3::Cross(o, ProgressToDir(progress)).y >= 0 ? 1.0f : -1.0f;
    return {sign * o.Length(), progress};
}

Vector3 PathCurve::GetWayPoint(WayPointData data) const {
    return ProgressToPos(data.progress) + Vector3::Cross(ProgressToDir(data.progress), kUp) * data.extrude;
}

int64_t PathCurve::PosToIndex(int x, int y, int z) {
    // The middle term wraps like 32-bit arithmetic; keys stay unique while y <= 11475. The sum
    // is taken modulo 2^64 so that cells far out of that range still get a (shared) key
    // instead of overflowing.
    auto middle = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(y) + 9999) * 100000u);
    // A negative middle term is sign-extended before the cast, so the unsigned addition subtracts
    // it. Cell (0,0,0) gives 99990999909999.
    const uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(x) + 9999) * 10000000000ULL +
                         static_cast<uint64_t>(static_cast<int64_t>(middle)) +
                         static_cast<uint64_t>(static_cast<int64_t>(z) + 9999);
    return static_cast<int64_t>(key);
}

// Undoes PosToIndex, returning cell coordinates rather than a world position. C++ division
// truncates towards zero, so negative keys need the floored forms here. For 99990999909999 the
// three parts are 9999 each, which gives (0,0,0).
Vector3 PathCurve::IndexToPos(int64_t k) {
    auto floorDiv = [](int64_t a, int64_t b) {
        return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
    };
    auto mod = [](int64_t a, int64_t b) { return ((a % b) + b) % b; };
    return {static_cast<float>(floorDiv(k, 10000000000LL) - 9999),
            static_cast<float>(floorDiv(mod(k, 10000000000LL), 100000) - 9999),
            static_cast<float>(mod(k, 100000) - 9999)};
}

int PathCurve::CellCoord(float v) {
    // Saturates instead of overflowing the cast; NaN has no cell and takes 0.
    const double c = std::ceil(static_cast<double>(v) / unit);
    if (std::isnan(c)) return 0;
    return static_cast<int>(std::clamp(c, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

int64_t PathCurve::CellKey(Vector3 w) {
    return PosToIndex(CellCoord(w.x), CellCoord(w.y), CellCoord(w.z));
}

// fmod keeps the sign of v, hence the added l: Repeat(-3, 10) is 7. A negative exact multiple
// returns l itself, so Repeat(-10, 10) is 10, not 0.
float PathCurve::Repeat(float v, float l) {
    if (l == 0) return 0;  // a path of no length has one progress
    float r = std::fmod(v, l);
    return v < 0 ? r + l : r;
}

// `values` must not be empty, since the first entry seeds the search; callers test for that.
float PathCurve::NearestOf(const std::vector<float>& values, Vector3 target) const {
    float best = values.front();
    float bestD = Vector3::Distance(target, ProgressToPos(best));
    for (float v : values) {
        float d = Vector3::Distance(target, ProgressToPos(v));
        if (d < bestD) {
            best = v;
            bestD = d;
        }
    }
    return best;
}

// Runs once; the flag makes later calls return at once. The curves must be rebuilt before
// sampling, because both the positions and lenght come from them.
void PathCurve::InitClusteing() {
    if (isInitClustering) return;
    ForceRefresh();
    isInitClustering = true;
    _posToProgressClustering.clear();
    std::vector<float> recorded;
    if (lenght > 0) {
        bool havePrev = false;
        int64_t prevKey = 0;
        float prevA = 0;
        for (float a = 0; a < lenght; a += 0.1f) {
            int64_t key = CellKey(ProgressToPos(a));
            // Samples are kept only where the path changes cell: the last one in the old cell and
            // the first in the new. A straight path along x from 0 crosses near 20, so about 20.0
            // goes to cell 1 and 20.1 to cell 2.
            if (!havePrev || key != prevKey) {
                if (havePrev) {
                    ListFor(prevKey).push_back(prevA);
                    recorded.push_back(prevA);
                }
                ListFor(key).push_back(a);
                recorded.push_back(a);
            }
            havePrev = true;
            prevKey = key;
            prevA = a;
        }
    }
    _selectedProgress = recorded;
    _selectedProgressLength = static_cast<int>(recorded.size());
    // Where the path comes back near itself, a cell also needs samples from the other stretch.
    // This adds those more than 40 progress units away that lie in another cell yet within 26
    // units, so a query can choose between the branches. The cost is quadratic in the recorded
    // samples, paid once.
    for (float s : recorded) {
        Vector3 ps = ProgressToPos(s);
        int64_t c = CellKey(ps);
        std::vector<float>& list = ListFor(c);
        for (float s2 : recorded) {
            if (std::fabs(s - s2) <= 40) continue;
            if (std::find(list.begin(), list.end(), s2) != list.end()) continue;
            Vector3 p2 = ProgressToPos(s2);
            if (CellKey(p2) == c) continue;
            if (Vector3::Distance(ps, p2) < 26) list.push_back(s2);
        }
    }
}

float PathCurve::WrapProgress(float v) const {
    // A loop goes on past its ends; an open path stops at them.
    return loop ? Repeat(v, lenght) : std::clamp(v, 0.0f, lenght);
}

float PathCurve::PosToProgress(Vector3 pos, float) {
    if (!isInitClustering) InitClusteing();
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) return 0;
    auto inKeyRange = [](int c) { return c >= -9999 && c <= 11475; };
    const int cx = CellCoord(pos.x), cy = CellCoord(pos.y), cz = CellCoord(pos.z);
    float candidate = 0;
    if (!inKeyRange(cx) || !inKeyRange(cy) || !inKeyRange(cz)) {
        // So far out that cell keys are no longer unique: nothing is cached for it.
        if (!_selectedProgress.empty()) candidate = NearestOf(_selectedProgress, pos);
    } else {
        const int64_t c = PosToIndex(cx, cy, cz);
        auto found = _posToProgressClustering.find(c);
        if (found == _posToProgressClustering.end()) {
            std::vector<float> list;
            // The list serves every later query in this cell, so it is chosen around the cell's
            // upper corner and not around `pos`. For cell (1,0,0) that corner is (20,0,0).
            Vector3 corner = Vector3{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz)} *
                             static_cast<float>(unit);
            if (_selectedProgress.empty()) {
                list.push_back(0);
            } else {
                for (float v : _selectedProgress)
                    if (Vector3::Distance(ProgressToPos(v), corner) < 30) list.push_back(v);
                if (list.empty()) list.push_back(NearestOf(_selectedProgress, corner));
            }
            found = _posToProgressClustering.emplace(c, std::move(list)).first;
        }
        const std::vector<float>& list = found->second;
        candidate = list.empty() ? 0 : list.size() == 1 ? list.front() : NearestOf(list, pos);
    }
    if (lenght <= 0) return 0;  // a path of no length has one progress

    auto dist = [&](float m) { return Vector3::Distance(pos, ProgressToPos(WrapProgress(m))); };
    // Coarse scan, 4 units apart around the candidate. An open path's scan stays within its
    // ends: samples past them would all clamp to the end point and tie.
    float from = candidate - 30, to = candidate + 30;
    if (!loop) {
        from = std::max(from, 0.0f);
        to = std::min(to, lenght);
    }
    float best = from;
    float bestD = dist(best);
    // The bound runs 4 past `to` and min() pulls the final sample back, so `to` itself is tested:
    // a range of 0 to 10 samples 0, 4, 8 and 10.
    for (float m = from; m < to + 4; m += 4) {
        const float at = std::min(m, to);
        const float d = dist(at);
        if (d < bestD) {
            best = at;
            bestD = d;
        }
    }

    // Golden-section search over the 4 units either side of the best sample, where the
    // distance has its one dip.
    float lo = best - 4, hi = best + 4;
    if (!loop) {
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, lenght);
    }
    // With this ratio one of the two probes can be reused, so each step costs one new distance.
    // From 0 to 8 the probes are 3.056 and 4.944; if the first is nearer, hi becomes 4.944 and
    // 3.056 is already the new b. An 8-unit bracket falls below 0.02 in about 13 steps.
    constexpr float kGolden = 0.618034f;
    float a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
    float dA = dist(a), dB = dist(b);
    for (int n = 0; n < 60 && hi - lo > 0.02f; ++n) {
        if (dA <= dB) {
            hi = b;
            b = a;
            dB = dA;
            a = hi - kGolden * (hi - lo);
            dA = dist(a);
        } else {
            lo = a;
            a = b;
            dA = dB;
            b = lo + kGolden * (hi - lo);
            dB = dist(b);
        }
    }
    float mid = (lo + hi) / 2;
    // The bracket's ends are candidates too: on an open path the nearest point may be an end.
    for (float end : {lo, hi})
        if (dist(end) < dist(mid)) mid = end;
    // On a loop the search may end outside the path: with length 100, -1.5 becomes 98.5.
    return WrapProgress(mid);
}

// Smoothing acts on the last index, so add keys in ascending time for it to reach the new one.
void CurveUtil::AddLSmoothKey(engine::AnimationCurve& curve, float time, float value) {
    curve.AddFlatKey(time, value);
    curve.SmoothTangents(curve.length() - 1, 1);
}

}  // namespace harfriz
