#pragma once
// DetourPaths: a navigation mesh built with Recast from a flat ground and the boxes standing on it,
// and Detour's path query over it: the general library's answer to the question the enemy path search
// answers, for the path benchmark to hold the two side by side. Only the benchmark links the library.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace vmbench {

class DetourPaths {
 public:
  struct Box {
    vm::Vector3 centre;
    vm::Vector3 size;
  };
  // An enemy's size (a capsule of 0.3 m radius, 1.8 m tall) and the usual cells for it.
  struct Settings {
    float cell, cellHeight;
    float agentRadius, agentHeight, agentClimb;
  };
  static constexpr Settings kEnemy{0.3f, 0.2f, 0.3f, 1.8f, 0.4f};
  static constexpr int kMaxPath = 256;

  // `side` metres of ground square about the origin with its top at y = 0; the boxes block it where
  // they stand.
  DetourPaths(float side, const std::vector<Box>& boxes, Settings s = kEnemy) {
    rcContext context(false);
    rcConfig config{};
    config.cs = s.cell;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = 45;
    config.walkableHeight = static_cast<int>(s.agentHeight / s.cellHeight + 0.999f);
    config.walkableClimb = static_cast<int>(s.agentClimb / s.cellHeight);
    config.walkableRadius = static_cast<int>(s.agentRadius / s.cell + 0.999f);
    config.maxEdgeLen = static_cast<int>(12 / s.cell);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = 6 * s.cell;
    config.detailSampleMaxError = 1 * s.cellHeight;
    const float half = side / 2;
    config.bmin[0] = -half, config.bmin[1] = -1, config.bmin[2] = -half;
    config.bmax[0] = half, config.bmax[1] = 5, config.bmax[2] = half;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Require(rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs, config.ch),
            "heightfield");
    // The ground's top as two triangles, wound so they face up.
    const float ground[] = {-half, 0, -half, -half, 0, half, half, 0, half, half, 0, -half};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    unsigned char areas[2] = {0, 0};
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, ground, 4, triangles, 2, areas);
    Require(rcRasterizeTriangles(&context, ground, 4, triangles, areas, 2, *solid, config.walkableClimb), "ground");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
    Require(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *open), "compact");
    // Where a box stands the ground is no one's to walk; the agent's radius is kept from it after.
    for (const Box& box : boxes) {
      const vm::Vector3 low = box.centre - box.size * 0.5f, high = box.centre + box.size * 0.5f;
      const float boxLow[] = {low.x, std::min(low.y, -0.5f), low.z}, boxHigh[] = {high.x, high.y, high.z};
      rcMarkBoxArea(&context, boxLow, boxHigh, RC_NULL_AREA, *open);
    }
    Require(rcErodeWalkableArea(&context, config.walkableRadius, *open), "erode");
    Require(rcBuildDistanceField(&context, *open), "distances");
    Require(rcBuildRegions(&context, *open, 0, config.minRegionArea, config.mergeRegionArea), "regions");
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Require(rcBuildContours(&context, *open, config.maxSimplificationError, config.maxEdgeLen, *contours), "contours");
    Owned<rcPolyMesh, rcFreePolyMesh> mesh(rcAllocPolyMesh());
    Require(rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh), "polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    Require(rcBuildPolyMeshDetail(&context, *mesh, *open, config.detailSampleDist, config.detailSampleMaxError, *detail),
            "detail");
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    polygons_ = mesh->npolys;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    for (int i = 0; i < 3; ++i) params.bmin[i] = mesh->bmin[i], params.bmax[i] = mesh->bmax[i];
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size), "navigation mesh data");
    navMesh_.reset(dtAllocNavMesh());
    if (dtStatusFailed(navMesh_->init(data, size, DT_TILE_FREE_DATA))) {
      dtFree(data);
      throw std::runtime_error("navigation mesh: init");
    }
    query_.reset(dtAllocNavMeshQuery());
    Require(dtStatusSucceed(query_->init(navMesh_.get(), 2048)), "query");
    filter_.setIncludeFlags(1);
  }

  // The polygon under (or nearest within 2 m across and 4 m up or down of) a point; 0 for none.
  dtPolyRef Nearest(vm::Vector3 at, vm::Vector3* on = nullptr) const {
    const float extents[] = {2, 4, 2};
    float nearest[3] = {at.x, at.y, at.z};
    dtPolyRef ref = 0;
    query_->findNearestPoly(&at.x, extents, &filter_, &ref, nearest);
    if (on) *on = {nearest[0], nearest[1], nearest[2]};
    return ref;
  }

  // The corridor of polygons from one point to another, both first put on the mesh; its length, 0
  // when either point is off it. The polygons are this object's own until the next query.
  int Find(vm::Vector3 from, vm::Vector3 to) {
    vm::Vector3 start, end;
    const dtPolyRef first = Nearest(from, &start), last = Nearest(to, &end);
    if (!first || !last) return 0;
    return FindBetween(first, last, start, end);
  }

  // findPath alone, between polygons already found.
  int FindBetween(dtPolyRef first, dtPolyRef last, vm::Vector3 start, vm::Vector3 end) {
    int count = 0;
    if (dtStatusFailed(query_->findPath(first, last, &start.x, &end.x, &filter_, corridor_, &count, kMaxPath))) return 0;
    return count;
  }

  int polygons() const { return polygons_; }

 private:
  template <class T, void (*Free)(T*)>
  struct Freer {
    void operator()(T* p) const { Free(p); }
  };
  template <class T, void (*Free)(T*)>
  using Owned = std::unique_ptr<T, Freer<T, Free>>;

  static void Require(bool done, const char* step) {
    if (!done) throw std::runtime_error(std::string("navigation mesh: ") + step);
  }

  Owned<dtNavMesh, dtFreeNavMesh> navMesh_;
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query_;
  dtQueryFilter filter_;
  dtPolyRef corridor_[kMaxPath] = {};
  int polygons_ = 0;
};

}  // namespace vmbench
