#include "Common/Triangulate.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Delaunay_mesher_no_edge_refinement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace Tessaly {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

struct VertexInfo
{
    int index = -1; // input index; -1 for a point added by the refinement until it is numbered
};

struct FaceInfo
{
    int index = -1; // output triangle number
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel, CGAL::Delaunay_mesh_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// Crossing constraints throw instead of getting an intersection point: the caller's graph is faulty.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds,
                                                       CGAL::No_constraint_intersection_requiring_constructions_tag>;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

// Beyond this the refinement's constructions (circumcentres) could overflow.
constexpr double kMaxCoordinate = 1e30;
// Hard limit on the points refinement may add, whatever the area bound asks for.
constexpr double kMaxAddedPoints = 4.0e6;
constexpr int kMaxAreaRounds = 64;

struct Switches
{
    bool poly = false;
    bool quality = false;
    double minAngle = 20.0;
    double maxArea = 0.0;
    bool zeroBased = false;
    bool edges = false;
    bool neighbours = false;
    int noSteinerOnSegments = 0;
    bool noSegmentOutput = false;
    bool quiet = false;
};

// A number written right after a switch letter: digits and dots only, so "a173.2zen" stops at 'z'.
bool ReadNumber(const char*& cursor, double& value)
{
    const char* begin = cursor + 1;
    const char* end = begin;
    while ((*end >= '0' && *end <= '9') || *end == '.')
        ++end;
    if (end == begin)
        return false;
    cursor = end - 1;
    double parsed = 0.0;
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc())
        parsed = 0.0;
    value = parsed;
    return true;
}

Switches ParseSwitches(const char* text)
{
    Switches s;
    if (!text)
        return s;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case 'p':
            s.poly = true;
            break;
        case 'q':
            s.quality = true;
            ReadNumber(c, s.minAngle);
            break;
        case 'a': {
            double area = 0.0;
            if (ReadNumber(c, area))
                s.maxArea = area;
            break;
        }
        case 'z':
            s.zeroBased = true;
            break;
        case 'e':
            s.edges = true;
            break;
        case 'n':
            s.neighbours = true;
            break;
        case 'Y':
            ++s.noSteinerOnSegments;
            break;
        case 'P':
            s.noSegmentOutput = true;
            break;
        case 'Q':
            s.quiet = true;
            break;
        default:
            break;
        }
    }
    if (!(s.maxArea > 0.0) || !std::isfinite(s.maxArea))
        s.maxArea = 0.0;
    if (!std::isfinite(s.minAngle) || s.minAngle < 0.0)
        s.minAngle = 0.0;
    s.minAngle = std::min(s.minAngle, 60.0);
    return s;
}

double TriangleArea(const Point& a, const Point& b, const Point& c)
{
    return 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()));
}

double FaceArea(const FaceHandle& f)
{
    return TriangleArea(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
}

// Refinement order and badness of one face: oversized faces first, largest first; then faces with a
// too small angle, smallest first.
struct FaceQuality
{
    double area = 0.0;
    double sine = 1.0; // squared sine of the smallest angle
    double key = 0.0;
    bool operator<(const FaceQuality& other) const { return key < other.key; }
};

// Maximum area (the mesher's own size criterion bounds edge lengths) plus the minimum-angle bound.
class RefinementCriteria
{
public:
    using Quality = FaceQuality;

    RefinementCriteria(double sineBound, double maxArea)
        : m_sineBound(sineBound)
        , m_maxArea(maxArea)
    { }

    class Is_bad
    {
    public:
        Is_bad(double sineBound, double maxArea)
            : m_sineBound(sineBound)
            , m_maxArea(maxArea)
        { }

        CGAL::Mesh_2::Face_badness operator()(const Quality& q) const
        {
            if (m_maxArea > 0.0 && q.area > m_maxArea)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            if (q.sine < m_sineBound)
                return CGAL::Mesh_2::BAD;
            return CGAL::Mesh_2::NOT_BAD;
        }

        CGAL::Mesh_2::Face_badness operator()(const FaceHandle& f, Quality& q) const
        {
            const Point& pa = f->vertex(0)->point();
            const Point& pb = f->vertex(1)->point();
            const Point& pc = f->vertex(2)->point();
            q.area = TriangleArea(pa, pb, pc);
            const double a = CGAL::to_double(CGAL::squared_distance(pb, pc));
            const double b = CGAL::to_double(CGAL::squared_distance(pc, pa));
            const double c = CGAL::to_double(CGAL::squared_distance(pa, pb));
            // The smallest angle lies opposite the shortest side, between the two others.
            const double adjacent = a < b ? (a < c ? b * c : a * b) : (b < c ? a * c : a * b);
            q.sine = adjacent > 0.0 ? 4.0 * q.area * q.area / adjacent : 0.0;
            const CGAL::Mesh_2::Face_badness badness = (*this)(q);
            q.key = badness == CGAL::Mesh_2::IMPERATIVELY_BAD ? -q.area : q.sine;
            return badness;
        }

    private:
        double m_sineBound;
        double m_maxArea;
    };

    Is_bad is_bad_object() const { return Is_bad(m_sineBound, m_maxArea); }

private:
    double m_sineBound;
    double m_maxArea;
};

class Failure
{
public:
    Failure(int code, const char* message)
        : code(code)
        , message(message)
    { }
    int code;
    const char* message;
};

template<class T> T* Allocate(size_t count)
{
    if (count == 0)
        return nullptr;
    void* memory = std::malloc(count * sizeof(T));
    if (!memory)
        throw Failure(TriangulateOutOfMemory, "out of memory");
    return static_cast<T*>(memory);
}

void ReleaseOutput(triangulateio& out)
{
    std::free(out.pointlist);
    std::free(out.pointattributelist);
    std::free(out.pointmarkerlist);
    std::free(out.trianglelist);
    std::free(out.neighborlist);
    std::free(out.segmentlist);
    std::free(out.segmentmarkerlist);
    std::free(out.edgelist);
    std::free(out.edgemarkerlist);
    out = triangulateio {};
}

bool IsUsableCoordinate(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

void PropagateDomain(FaceHandle start, bool inDomain)
{
    std::vector<FaceHandle> stack { start };
    start->set_in_domain(inDomain);
    while (!stack.empty()) {
        const FaceHandle f = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const FaceHandle next = f->neighbor(i);
            if (!f->is_constrained(i) && next->is_in_domain() != inDomain) {
                next->set_in_domain(inDomain);
                stack.push_back(next);
            }
        }
    }
}

bool InDomain(const Cdt& cdt, const FaceHandle& f)
{
    return !cdt.is_infinite(f) && f->is_in_domain();
}

template<class Mesher> bool RunMesher(Cdt& cdt, const RefinementCriteria& criteria, size_t vertexLimit)
{
    Mesher mesher(cdt, criteria);
    mesher.init(true); // the domain marks are already set
    while (!mesher.is_refinement_done()) {
        if (cdt.number_of_vertices() >= vertexLimit)
            return false;
        mesher.step_by_step_refine_mesh();
    }
    return true;
}

// Refines the domain faces. False when the point limit stopped it, or when oversized faces remain
// that no interior point could split.
bool Refine(Cdt& cdt, const Switches& s, size_t vertexLimit)
{
    const double sineBound = s.quality ? std::pow(std::sin(s.minAngle * std::numbers::pi / 180.0), 2.0) : 0.0;
    const RefinementCriteria criteria(sineBound, s.maxArea);
    auto runMesher = [&] {
        if (s.noSteinerOnSegments > 0)
            return RunMesher<CGAL::Delaunay_mesher_no_edge_refinement_2<Cdt, RefinementCriteria>>(cdt, criteria,
                                                                                                  vertexLimit);
        return RunMesher<CGAL::Delaunay_mesher_2<Cdt, RefinementCriteria>>(cdt, criteria, vertexLimit);
    };
    if (!runMesher())
        return false;
    if (s.maxArea <= 0.0)
        return true;

    // The mesher drops a face whose circumcentre would fall outside the domain or, with Y, too close
    // to a segment. Such a face can still be split at its centroid, which always lies inside it.
    for (int round = 0; round < kMaxAreaRounds; ++round) {
        std::vector<Point> centroids;
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
            if (f->is_in_domain() && FaceArea(f) > s.maxArea)
                centroids.push_back(
                    CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point()));
        if (centroids.empty())
            return true;
        size_t inserted = 0;
        for (const Point& p : centroids) {
            if (cdt.number_of_vertices() >= vertexLimit)
                return false;
            Cdt::Locate_type type;
            int li = 0;
            const FaceHandle f = cdt.locate(p, type, li);
            if (type != Cdt::FACE || !InDomain(cdt, f) || FaceArea(f) <= s.maxArea)
                continue;
            const VertexHandle v = cdt.insert(p, type, f, li);
            auto around = cdt.incident_faces(v);
            const auto first = around;
            do {
                around->set_in_domain(true);
            } while (++around != first);
            ++inserted;
        }
        if (inserted == 0)
            return false;
        if (!runMesher())
            return false;
    }
    return false;
}

// The next vertex from v along the straight segment towards target: the constrained neighbour in
// that direction (split points need not lie exactly on the line).
VertexHandle NextOnSegment(const Cdt& cdt, VertexHandle v, VertexHandle target)
{
    const Point& from = v->point();
    const Point& to = target->point();
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    VertexHandle best;
    double bestCos = 0.999;
    auto edge = cdt.incident_edges(v);
    if (edge == nullptr)
        return best;
    const auto first = edge;
    do {
        if (cdt.is_infinite(*edge) || !edge->first->is_constrained(edge->second))
            continue;
        VertexHandle w = edge->first->vertex(Cdt::cw(edge->second));
        if (w == v)
            w = edge->first->vertex(Cdt::ccw(edge->second));
        if (w == target)
            return w;
        const double wx = w->point().x() - from.x();
        const double wy = w->point().y() - from.y();
        const double step = std::hypot(wx, wy);
        if (step <= 0.0 || step >= length)
            continue;
        const double cosine = (wx * dx + wy * dy) / (step * length);
        if (cosine > bestCos) {
            bestCos = cosine;
            best = w;
        }
    } while (++edge != first);
    return best;
}

using EdgeKey = std::pair<const void*, const void*>;

EdgeKey KeyOf(VertexHandle a, VertexHandle b)
{
    const void* pa = &*a;
    const void* pb = &*b;
    return pa < pb ? EdgeKey(pa, pb) : EdgeKey(pb, pa);
}

int Run(const Switches& s, const triangulateio& in, triangulateio& out)
{
    // Checks before anything is built.
    const int n = in.numberofpoints;
    if (n < 3 || !in.pointlist)
        throw Failure(TriangulateBadInput, "fewer than three input points");
    const int attributeCount = in.numberofpointattributes;
    if (attributeCount < 0 || (attributeCount > 0 && !in.pointattributelist))
        throw Failure(TriangulateBadInput, "point attribute list missing");
    for (size_t i = 0; i < size_t(n) * 2; ++i)
        if (!IsUsableCoordinate(in.pointlist[i]))
            throw Failure(TriangulateBadInput, "point coordinate not finite");
    const int first = s.zeroBased ? 0 : 1;
    const int segmentCount = s.poly ? in.numberofsegments : 0;
    if (segmentCount < 0 || (segmentCount > 0 && !in.segmentlist))
        throw Failure(TriangulateBadInput, "segment list missing");
    for (size_t i = 0; i < size_t(segmentCount) * 2; ++i) {
        const int index = in.segmentlist[i] - first;
        if (index < 0 || index >= n)
            throw Failure(TriangulateBadInput, "segment point index out of range");
    }
    const int holeCount = s.poly ? in.numberofholes : 0;
    if (holeCount < 0 || (holeCount > 0 && !in.holelist))
        throw Failure(TriangulateBadInput, "hole list missing");
    for (size_t i = 0; i < size_t(holeCount) * 2; ++i)
        if (!IsUsableCoordinate(in.holelist[i]))
            throw Failure(TriangulateBadInput, "hole coordinate not finite");

    std::vector<Point> points;
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        points.emplace_back(in.pointlist[2 * i], in.pointlist[2 * i + 1]);
    {
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return points[size_t(a)] < points[size_t(b)]; });
        for (size_t i = 1; i < order.size(); ++i)
            if (points[size_t(order[i - 1])] == points[size_t(order[i])])
                throw Failure(TriangulateDuplicatePoints, "two input points coincide");
    }

    // Points in spatial order for fast insertion; each vertex remembers its input index.
    Cdt cdt;
    std::vector<VertexHandle> vertices(static_cast<size_t>(n));
    {
        std::vector<std::size_t> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = size_t(i);
        using SortTraits = CGAL::Spatial_sort_traits_adapter_2<Kernel, CGAL::Pointer_property_map<Point>::type>;
        CGAL::spatial_sort(order.begin(), order.end(), SortTraits(CGAL::make_property_map(points)));
        FaceHandle hint;
        for (const std::size_t i : order) {
            const VertexHandle v = cdt.insert(points[size_t(i)], hint);
            v->info().index = int(i);
            vertices[size_t(i)] = v;
            hint = v->face();
        }
    }
    if (cdt.dimension() < 2)
        throw Failure(TriangulateDegenerate, "all points lie on one line");

    try {
        for (int i = 0; i < segmentCount; ++i) {
            const int a = in.segmentlist[2 * i] - first;
            const int b = in.segmentlist[2 * i + 1] - first;
            if (a != b)
                cdt.insert_constraint(vertices[size_t(a)], vertices[size_t(b)]);
        }
    } catch (const Cdt::Intersection_of_constraints_exception&) {
        throw Failure(TriangulateCrossingSegments, "segments cross");
    }

    const bool refine = s.quality || s.maxArea > 0.0;
    if (!s.poly && refine) {
        // Without a graph the convex hull bounds the refinement.
        std::vector<std::pair<VertexHandle, VertexHandle>> hull;
        auto f = cdt.incident_faces(cdt.infinite_vertex());
        const auto start = f;
        do {
            const int i = f->index(cdt.infinite_vertex());
            hull.emplace_back(f->vertex(Cdt::ccw(i)), f->vertex(Cdt::cw(i)));
        } while (++f != start);
        for (const auto& [a, b] : hull)
            cdt.insert_constraint(a, b);
    }

    // Domain: with p everything reachable from outside or from a hole point without crossing a
    // segment is removed; without p the convex hull stays.
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
        f->set_in_domain(s.poly || !cdt.is_infinite(f));
    if (s.poly) {
        // The infinite faces are joined by unconstrained edges, so one flood reaches all of them.
        PropagateDomain(cdt.infinite_face(), false);
        for (int i = 0; i < holeCount; ++i) {
            const FaceHandle f = cdt.locate(Point(in.holelist[2 * i], in.holelist[2 * i + 1]));
            if (f != nullptr && InDomain(cdt, f))
                PropagateDomain(f, false);
        }
    }
    double domainArea = 0.0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        if (f->is_in_domain())
            domainArea += FaceArea(f);
    if (!(domainArea > 0.0))
        throw Failure(TriangulateDegenerate, "no triangle inside the segments");

    int result = TriangulateOk;
    std::unique_ptr<Cdt> unrefined;
    if (refine) {
        if (attributeCount > 0)
            unrefined = std::make_unique<Cdt>(cdt);
        double added = 1024.0 + 64.0 * double(n);
        if (s.maxArea > 0.0)
            added += 8.0 * domainArea / s.maxArea;
        added = std::min(added, kMaxAddedPoints);
        if (!Refine(cdt, s, size_t(n) + size_t(added)))
            result = TriangulateRefinementLimit;
    }

    // Numbering: input points keep theirs; added points that ended up in a triangle follow.
    int pointCount = n;
    int triangleCount = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!f->is_in_domain())
            continue;
        f->info().index = triangleCount++;
        for (int k = 0; k < 3; ++k)
            if (f->vertex(k)->info().index < 0)
                f->vertex(k)->info().index = pointCount++;
    }
    std::vector<VertexHandle> byIndex(static_cast<size_t>(pointCount));
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
        if (v->info().index >= 0)
            byIndex[size_t(v->info().index)] = v;

    auto isBoundary = [&](const Cdt::Edge& e) {
        return InDomain(cdt, e.first) != InDomain(cdt, e.first->neighbor(e.second));
    };
    auto isMeshEdge = [&](const Cdt::Edge& e) {
        return InDomain(cdt, e.first) || InDomain(cdt, e.first->neighbor(e.second));
    };

    // Segment markers reach the pieces each input segment was split into.
    std::map<EdgeKey, int> segmentMarkers;
    if (in.segmentmarkerlist) {
        for (int i = 0; i < segmentCount; ++i) {
            const int marker = in.segmentmarkerlist[i];
            const VertexHandle a = vertices[size_t(in.segmentlist[2 * i] - first)];
            const VertexHandle b = vertices[size_t(in.segmentlist[2 * i + 1] - first)];
            if (marker == 0 || a == b)
                continue;
            VertexHandle v = a;
            for (size_t steps = 0; v != b && steps < cdt.number_of_vertices(); ++steps) {
                const VertexHandle next = NextOnSegment(cdt, v, b);
                if (next == nullptr)
                    break;
                segmentMarkers.emplace(KeyOf(v, next), marker);
                v = next;
            }
        }
    }
    auto edgeMarker = [&](const Cdt::Edge& e) {
        if (e.first->is_constrained(e.second)) {
            const auto found
                = segmentMarkers.find(KeyOf(e.first->vertex(Cdt::cw(e.second)), e.first->vertex(Cdt::ccw(e.second))));
            if (found != segmentMarkers.end())
                return found->second;
        }
        return isBoundary(e) ? 1 : 0;
    };

    out.numberofpoints = pointCount;
    out.pointlist = Allocate<double>(size_t(pointCount) * 2);
    std::memcpy(out.pointlist, in.pointlist, sizeof(double) * size_t(n) * 2);
    for (int i = n; i < pointCount; ++i) {
        out.pointlist[2 * i] = byIndex[size_t(i)]->point().x();
        out.pointlist[2 * i + 1] = byIndex[size_t(i)]->point().y();
    }

    if (attributeCount > 0) {
        out.numberofpointattributes = attributeCount;
        out.pointattributelist = Allocate<double>(size_t(pointCount) * size_t(attributeCount));
        std::memcpy(out.pointattributelist, in.pointattributelist, sizeof(double) * size_t(n) * size_t(attributeCount));
        // Added points interpolate linearly over the unrefined triangulation.
        for (int i = n; i < pointCount; ++i) {
            double* target = out.pointattributelist + size_t(i) * size_t(attributeCount);
            std::fill(target, target + attributeCount, 0.0);
            const Point& p = byIndex[size_t(i)]->point();
            const FaceHandle f = unrefined ? unrefined->locate(p) : FaceHandle();
            if (f == nullptr || unrefined->is_infinite(f))
                continue;
            const double total = FaceArea(f);
            if (!(total != 0.0))
                continue;
            for (int k = 0; k < 3; ++k) {
                const double weight
                    = TriangleArea(p, f->vertex(Cdt::ccw(k))->point(), f->vertex(Cdt::cw(k))->point()) / total;
                const double* source
                    = in.pointattributelist + size_t(f->vertex(k)->info().index) * size_t(attributeCount);
                for (int j = 0; j < attributeCount; ++j)
                    target[j] += weight * source[j];
            }
        }
    }

    // Point markers: the input's, else that of a segment through the point, else 1 on the boundary.
    out.pointmarkerlist = Allocate<int>(size_t(pointCount));
    std::fill(out.pointmarkerlist, out.pointmarkerlist + pointCount, 0);
    for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e) {
        if (!isMeshEdge(*e))
            continue;
        const int marker = edgeMarker(*e);
        if (marker == 0)
            continue;
        for (const int k : { Cdt::cw(e->second), Cdt::ccw(e->second) }) {
            const int index = e->first->vertex(k)->info().index;
            // A segment's own marker wins over the plain boundary mark.
            if (index >= 0 && (out.pointmarkerlist[index] == 0 || out.pointmarkerlist[index] == 1))
                out.pointmarkerlist[index] = marker;
        }
    }
    if (in.pointmarkerlist)
        for (int i = 0; i < n; ++i)
            if (in.pointmarkerlist[i] != 0)
                out.pointmarkerlist[i] = in.pointmarkerlist[i];

    out.numberoftriangles = triangleCount;
    out.numberofcorners = 3;
    out.trianglelist = Allocate<int>(size_t(triangleCount) * 3);
    if (s.neighbours)
        out.neighborlist = Allocate<int>(size_t(triangleCount) * 3);
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!f->is_in_domain())
            continue;
        const size_t t = size_t(f->info().index);
        for (int k = 0; k < 3; ++k) {
            out.trianglelist[3 * t + size_t(k)] = f->vertex(k)->info().index + first;
            if (out.neighborlist) {
                const FaceHandle other = f->neighbor(k);
                out.neighborlist[3 * t + size_t(k)] = InDomain(cdt, other) ? other->info().index + first : -1;
            }
        }
    }

    if (s.poly && !s.noSegmentOutput) {
        std::vector<Cdt::Edge> segments;
        for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e)
            if (e->first->is_constrained(e->second) && isMeshEdge(*e))
                segments.push_back(*e);
        out.numberofsegments = int(segments.size());
        out.segmentlist = Allocate<int>(segments.size() * 2);
        out.segmentmarkerlist = Allocate<int>(segments.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            const Cdt::Edge& e = segments[i];
            out.segmentlist[2 * i] = e.first->vertex(Cdt::cw(e.second))->info().index + first;
            out.segmentlist[2 * i + 1] = e.first->vertex(Cdt::ccw(e.second))->info().index + first;
            out.segmentmarkerlist[i] = edgeMarker(e);
        }
    }

    if (s.edges) {
        std::vector<Cdt::Edge> edges;
        for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e)
            if (isMeshEdge(*e))
                edges.push_back(*e);
        out.numberofedges = int(edges.size());
        out.edgelist = Allocate<int>(edges.size() * 2);
        out.edgemarkerlist = Allocate<int>(edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            const Cdt::Edge& e = edges[i];
            out.edgelist[2 * i] = e.first->vertex(Cdt::cw(e.second))->info().index + first;
            out.edgelist[2 * i + 1] = e.first->vertex(Cdt::ccw(e.second))->info().index + first;
            out.edgemarkerlist[i] = edgeMarker(e);
        }
    }
    return result;
}

} // namespace

int triangulate(const char* switches, triangulateio* in, triangulateio* out, triangulateio* /*vorout*/)
{
    const Switches s = ParseSwitches(switches);
    if (!out)
        return TriangulateBadInput;
    // Whatever out held is not ours to free or to write through.
    *out = triangulateio {};
    int result = TriangulateInternalError;
    const char* message = "internal error";
    try {
        if (!in)
            throw Failure(TriangulateBadInput, "no input");
        result = Run(s, *in, *out);
        message = "refinement stopped before every triangle met its bound";
    } catch (const Failure& failure) {
        result = failure.code;
        message = failure.message;
    } catch (const std::bad_alloc&) {
        result = TriangulateOutOfMemory;
        message = "out of memory";
    } catch (...) {
        result = TriangulateInternalError;
    }
    if (result != TriangulateOk && result != TriangulateRefinementLimit)
        ReleaseOutput(*out);
    if (result != TriangulateOk && !s.quiet)
        std::fprintf(stderr, "triangulate: %s\n", message);
    return result;
}

} // namespace Tessaly
