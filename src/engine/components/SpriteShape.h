// Touch areas fitted to the picture a sprite quad shows.
//
// Pictures have no pixels here, so a sprite's shape is its outline (from its atlas or texture) or,
// without one, its whole rect. The area is a flat triangle list in the quad's plane, so the
// collision queries treat it like any other collider.
#pragma once
#include <vector>

#include "engine/util/Math.h"

namespace Engine {

class Sprite;
class SpriteQuad;
class TriangleListCollider;

// Three indices per triangle covering a simple polygon given in order, either winding. Fewer than
// three points, or points that enclose no area, give no triangles.
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points);

// The sprite's shape in pixels from its bottom-left corner: its outline, else its rect's corners.
std::vector<Vector2> SpriteShapeOf(const Sprite& sprite);

// Adds to the quad's object a touch area fitted to the sprite the quad shows now (its whole size
// when it shows none).
TriangleListCollider* AddSpriteShapeCollider(SpriteQuad& quad);

} // namespace Engine
