#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <gtest/gtest.h>

namespace {
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<CDT>;
using Point = CDT::Point;

void insertSquare(CDT& cdt)
{
    const Point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i)
        cdt.insert_constraint(corners[i], corners[(i + 1) % 4]);
}
} // namespace

TEST(CgalSmoke, ConstrainedTriangulationOfASquareHasTwoTriangles)
{
    CDT cdt;
    insertSquare(cdt);
    EXPECT_EQ(cdt.number_of_vertices(), 4u);
    EXPECT_EQ(cdt.number_of_faces(), 2u);
    EXPECT_TRUE(cdt.is_valid());
}

TEST(CgalSmoke, MesherRefinesTheSquareWithinItsBounds)
{
    CDT cdt;
    insertSquare(cdt);
    CGAL::refine_Delaunay_mesh_2(cdt, Criteria(0.125, 2.0));
    EXPECT_GT(cdt.number_of_vertices(), 10u);
    double area = 0;
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
        if (!face->is_in_domain())
            continue;
        const auto triangle = cdt.triangle(face);
        EXPECT_GT(triangle.area(), 0.0);
        area += triangle.area();
    }
    EXPECT_NEAR(area, 100.0, 1e-9);
}
