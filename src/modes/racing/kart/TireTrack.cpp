/*
 * Lays a ribbon mesh on the ground along a wheel's path. Init sizes the arrays and builds the
 * mesh; after that LateUpdate samples the wheel, casts a ray down to the track and adds a left and
 * right vertex pair at the hit. The vertex, uv, normal and colour arrays share one index, with
 * pair p at 2p and 2p + 1, so they must be shifted and resized together.
 */
#include "modes/racing/kart/TireTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/race/RacingGame.h"
#include "modes/racing/track/RacingGameTrack.h"

namespace ZUProto {

namespace {
// Clamps before scaling so that the cast cannot wrap, then rounds: an alpha of 0.38 gives 96.9 and
// is stored as 97.
Engine::Color32 ToColor32(Engine::Color c) {
    auto byte = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
// Keeps the colour and drops only the alpha, so a blend towards the full colour changes opacity
// and not hue.
Engine::Color32 Clear(Engine::Color32 c) {
    c.a = 0;
    return c;
}
} // namespace

void TireTrack::Init(RacingGameVehicle* kart, Engine::Transform* wheel, float width,
                     std::shared_ptr<Engine::Material> material, Engine::Color color, Engine::Vector3 offsetDirection,
                     float uStart, float uEnd, int positions) {
    car.Reset(kart);
    target.Reset(wheel);
    wheelWidth = width;
    tireTrackMaterial = std::move(material);
    tireTrackColor = color;
    fullColor32_ = ToColor32(color);
    tireTrackOffset = offsetDirection * (width / 2);
    u0 = uStart;
    u1 = uEnd;
    // A ribbon needs two points for its first triangles.
    maxPositions = std::max(positions, 2);
    // Comes after the fields above, because it reads the point count, the colour and the material.
    CreateMesh();
    positionIndex = 0;
    growing_ = true;
    currV = 0;
}

bool TireTrack::HasMainTexture() const {
    return tireTrackMaterial && tireTrackMaterial->GetTexture("_MainTex") != nullptr;
}

// For n points there are 2n vertices and 6(n - 1) indices. With n = 3 that is 6 vertices and the
// triangles 0 1 2, 1 3 2, 2 3 4 and 3 5 4. The vertices go in before the triangles that index
// them.
void TireTrack::CreateMesh() {
    DestroyMesh();
    const std::size_t n = std::size_t(maxPositions);
    vertices.assign(2 * n, Engine::Vector3::zero());
    uvs.assign(2 * n, Engine::Vector2{});
    normals.assign(2 * n, Engine::Vector3::up());
    colors.assign(2 * n, fullColor32_);
    colors[0] = Clear(fullColor32_);
    triangles.clear();
    triangles.reserve(6 * n - 6);
    for (int k = 0; k + 1 < maxPositions; ++k) {
        const int a = 2 * k;
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    mesh = Engine::Mesh::Create("TireTrack");
    Refill();
    mesh->triangles = triangles;
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) {
        filter = gameObject()->AddComponent<Engine::MeshFilter>();
    }
    filter->sharedMesh = mesh;
    meshFilter.Reset(filter);
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        renderer = gameObject()->AddComponent<Engine::MeshRenderer>();
    }
    renderer->SetSharedMaterial(tireTrackMaterial);
    meshRenderer.Reset(renderer);
}

// The mesh takes the arrays again. Its triangles never change, so they are set once; the bounds
// follow the vertices. The normals go first once the counts match, so the normals the last point
// asked the mesh for are dropped rather than worked out for vertices about to be replaced.
void TireTrack::Refill() {
    const bool counted = mesh->vertexCount() == int(vertices.size());
    if (counted) {
        mesh->SetNormals(normals);
    }
    mesh->SetVertices(vertices);
    if (HasMainTexture()) {
        mesh->SetUVs(uvs);
    }
    if (!counted) {
        mesh->SetNormals(normals);
    }
    mesh->SetColors32(colors);
}

void TireTrack::DestroyMesh() {
    if (mesh) {
        mesh->Clear();
        mesh.reset();
    }
    // The filter shares the mesh, so it must let go as well for the mesh to be freed.
    if (meshFilter) {
        meshFilter->sharedMesh.reset();
    }
}

void TireTrack::OnDestroy() {
    DestroyMesh();
}

// Collapses the unused pairs onto the newest one, so their triangles have no area and do not show.
// Without this they would stretch to stale positions. For the last pair the loop does not run.
void TireTrack::FillEmptyVertices(int posIndex) {
    const std::size_t left = std::size_t(2 * posIndex), right = left + 1;
    for (std::size_t i = right + 1; i + 1 < vertices.size(); i += 2) {
        vertices[i] = vertices[left];
        vertices[i + 1] = vertices[right];
        uvs[i] = uvs[left];
        uvs[i + 1] = uvs[right];
        normals[i] = normals[left];
        normals[i + 1] = normals[right];
    }
}

void TireTrack::AddPosition(Engine::Vector3 pos, Engine::Vector3 forward, Engine::Vector3 normal, float dist) {
    if (wheelWidth > 0) {
        // Moves V at the same texture scale as U runs across the width. With a width of 0.3, U
        // from 0 to 1 and a step of 0.6, V grows by 2.
        currV += dist / wheelWidth * (u1 - u0);
    }
    const int n = maxPositions;
    int& p = positionIndex;
    if (p >= n - 1) {
        // Full: the oldest pair goes, everything moves down one pair.
        const std::size_t prev = std::size_t(2 * (p - 1));
        colors[prev] = colors[prev + 1] = fullColor32_;
        // The ranges overlap, but moving front to back towards lower indices is well defined. The
        // last pair keeps its old values until it is overwritten below.
        std::move(vertices.begin() + 2, vertices.end(), vertices.begin());
        std::move(uvs.begin() + 2, uvs.end(), uvs.begin());
        std::move(normals.begin() + 2, normals.end(), normals.begin());
        std::move(colors.begin() + 2, colors.end(), colors.begin());
        p = n - 1;
    }
    const Engine::Vector3 c = pos + normal * kLift;
    // With forward along +z and the normal along +y, side is -x, so l lies towards +x. Swapping
    // the operands would flip the ribbon's winding.
    const Engine::Vector3 side = Engine::Vector3::Cross(forward, normal);
    const std::size_t l = std::size_t(2 * p), r = l + 1;
    vertices[l] = c - side * wheelWidth * 0.5f;
    vertices[r] = c + side * wheelWidth * 0.5f;
    uvs[l] = {u0, currV};
    uvs[r] = {u1, currV};
    normals[l] = normals[r] = normal;
    // The newest pair is transparent and the one before it turns opaque, so the growing end fades
    // out. The p > 1 test leaves the first pair clear when the second point arrives.
    colors[l] = colors[r] = Clear(fullColor32_);
    if (p > 1) {
        const std::size_t prev = std::size_t(2 * (p - 1));
        colors[prev] = colors[prev + 1] = fullColor32_;
    }
    FillEmptyVertices(p);
    if (p < n - 1) {
        ++p;
    }
    ++pointsAdded_;
    if (mesh) {
        Refill();
        mesh->RecalculateNormals();
    }
}

void TireTrack::Sample() {
    Engine::Transform* wheel = target.Get();
    if (!growing_ || !wheel) {
        return;
    }
    const Engine::Vector3 p = wheel->position();
    float dist = 0;
    if (prevPos) {
        const float moved = (p - *prevPos).sqrMagnitude();
        // A short move leaves prevPos alone, so slow creeping adds up until it passes kMinStep.
        // The squared comparison spares a root for a wheel at rest.
        if (moved <= kMinStep * kMinStep) {
            return;
        }
        dist = std::sqrt(moved);
    }
    // Stored before the track and ray checks, so a stretch without a hit adds nothing to V.
    prevPos = p;
    RacingGameVehicle* kart = car.Get();
    RacingGame* race = kart ? kart->Race() : nullptr;
    RacingGameTrack* track = race ? race->Track() : nullptr;
    if (!track) {
        return;
    }
    const Engine::Vector3 offset = wheel->rotation() * Engine::Vector3::Scale(tireTrackOffset, wheel->lossyScale());
    Engine::RayHit hit;
    // Starting 10 units up lets the ray find the surface even when the wheel has sunk a little
    // below it.
    if (track->Raycast(p + offset + Engine::Vector3::up() * 10.0f, -Engine::Vector3::up(), hit)) {
        AddPosition(hit.point, kart->transform()->rotation() * Engine::Vector3::forward(), hit.normal, dist);
    }
}

void TireTrack::LateUpdate() {
    Sample();
}

} // namespace ZUProto
