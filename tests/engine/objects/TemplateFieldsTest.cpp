// Template fields for editor values: curves, number lists and references between the objects of
// one template.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/components/Render.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace {

using namespace Engine;

// Holds one member for each kind of value the tests write: a curve, two number lists, references
// to an object, a transform and a component, and a list of references. peer points to the
// component's own type, so its path has to lead to an object that carries a Tuning as well.
struct Tuning : Component {
    AnimationCurve curve;
    std::vector<float> times;
    std::vector<int> levels;
    Ref<GameObject> target;
    Ref<Transform> pivot;
    Ref<Tuning> peer;
    std::vector<Ref<GameObject>> nodes;
};

class TemplateFieldsTest : public ::testing::Test {
protected:
    // The names given to Field are the keys the templates below use under "fields", so renaming
    // one means changing the JSON too. GoogleTest makes a new fixture for each test, so this
    // registration runs again before each of them, with world already constructed.
    TemplateFieldsTest() {
        ComponentFactory::Register<Tuning>("Tests.Tuning")
            .Field("curve", &Tuning::curve)
            .Field("times", &Tuning::times)
            .Field("levels", &Tuning::levels)
            .Field("target", &Tuning::target)
            .Field("pivot", &Tuning::pivot)
            .Field("peer", &Tuning::peer)
            .Field("nodes", &Tuning::nodes);
    }
    // Parsing comes first, so text that is not JSON would fail there and not in the factory. The
    // templates in these tests are all well-formed JSON, which leaves the values in them as the
    // thing being judged.
    static GameObject* Build(const std::string& json) {
        return ComponentFactory::Build(Json::Parse(json), "test");
    }
    Testing::World world;
};

TEST_F(TemplateFieldsTest, CurvesAndNumberListsReadAsWritten) {
    // A key of two numbers is time and value with both tangents 0, and one of four adds the in and
    // out tangents. JSON has no literal for infinity, so it is written as the strings "inf" and
    // "-inf".
    GameObject* go = Build(R"({"components": [{"type": "Tests.Tuning", "fields": {
        "curve": [[1, 2], [0, 0, 0, 4], [2, 5, "inf", "-inf"]],
        "times": [0.5, 1, 2.25], "levels": [2, 3]}}]})");
    auto* t = go->GetComponent<Tuning>();
    ASSERT_EQ(t->curve.length(), 3);
    // The text gives times 1, 0, 2, so the key written second is expected at index 0 and the one
    // written first at index 1.
    EXPECT_EQ(t->curve.keys()[0], (Keyframe{0, 0, 0, 4})); // keys are kept in time order
    EXPECT_EQ(t->curve.keys()[1], (Keyframe{1, 2, 0, 0}));
    EXPECT_EQ(t->curve.keys()[2].inTangent, std::numeric_limits<float>::infinity());
    EXPECT_EQ(t->curve.keys()[2].outTangent, -std::numeric_limits<float>::infinity());
    // Outside its keys the curve holds the value at the nearer end: time -1 lies before the key at
    // 0 and gives 0, and time 3 lies after the key at 2 and gives 5.
    EXPECT_EQ(t->curve.Evaluate(-1), 0.0f);
    EXPECT_EQ(t->curve.Evaluate(3), 5.0f);
    EXPECT_EQ(t->times, (std::vector<float>{0.5f, 1, 2.25f}));
    EXPECT_EQ(t->levels, (std::vector<int>{2, 3}));
}

TEST_F(TemplateFieldsTest, ReferencesResolveByPathOnceTheTreeExists) {
    // The root refers to objects built after it.
    GameObject* root = Build(R"({"name": "Track", "components": [{"type": "Tests.Tuning", "fields": {
        "target": "Spline/Node1", "pivot": "Spline", "peer": "Other", "nodes": ["Spline/Node0", "Spline/Node1", null, ""]}}],
        "children": [{"name": "Spline", "children": [{"name": "Node0"}, {"name": "Node1"}]},
                     {"name": "Other", "components": [{"type": "Tests.Tuning"}]}]})");
    auto* t = root->GetComponent<Tuning>();
    GameObject* spline = root->transform()->Find("Spline")->gameObject();
    // Paths start from the object that holds the component and leave out its own name, so
    // "Spline/Node1" begins among the children of Track.
    EXPECT_EQ(t->target.Get(), spline->transform()->Find("Node1")->gameObject());
    // The same kind of path serves every reference type, and the field's type picks what is taken
    // from the object found: its transform here, its Tuning component for peer.
    EXPECT_EQ(t->pivot.Get(), spline->transform());
    EXPECT_EQ(t->peer.Get(), root->transform()->Find("Other")->gameObject()->GetComponent<Tuning>());
    // Entries that name no child still take their place in the list, so indexes match the
    // template. A null gives an empty reference, while an empty path gives the object holding the
    // component.
    ASSERT_EQ(t->nodes.size(), 4u);
    EXPECT_EQ(t->nodes[0]->name, "Node0");
    EXPECT_EQ(t->nodes[1]->name, "Node1");
    EXPECT_FALSE(t->nodes[2]);
    EXPECT_EQ(t->nodes[3].Get(), root);

    // A copy refers to its own objects.
    GameObject* copy = Instantiate(root);
    auto* c = copy->GetComponent<Tuning>();
    // Had Instantiate kept the old pointers, target would still be the Node1 under root. The
    // self-reference in nodes[3] has to move to the copy in the same way.
    EXPECT_EQ(c->target.Get(), copy->transform()->Find("Spline/Node1")->gameObject());
    EXPECT_EQ(c->nodes[3].Get(), copy);
}

TEST_F(TemplateFieldsTest, ABuiltInMeshGivesARendererItsBounds) {
    GameObject* root = Build(R"({"transform": {"position": [0, 1, 0], "scale": [2, 1, 4]}, "components":
        [{"type": "Engine.MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "Engine.MeshRenderer"}]})");
    // The renderer is given no mesh in the template; its bounds come from the mesh of the filter
    // on the same object. The cube measures one unit a side, so scale (2, 1, 4) is also the world
    // size, and the centre lies at the object's position.
    const Bounds box = root->GetComponent<MeshRenderer>()->bounds();
    EXPECT_EQ(box.size(), (Vector3{2, 1, 4}));
    EXPECT_EQ(box.center, (Vector3{0, 1, 0}));
    EXPECT_EQ(root->GetComponent<MeshFilter>()->sharedMesh, BuiltInMesh("Cube")) << "shared, not copied";
}

TEST_F(TemplateFieldsTest, BadValuesFailTheTemplateByName) {
    // Each template has one fault, in this order: a key with a time but no value, a tangent word
    // that is not an infinity, text among numbers, a fraction in an integer list, a path that
    // finds nothing, an object without the wanted component, a string where a list is due, and an
    // unknown mesh name.
    const char* bad[] = {
        R"({"components": [{"type": "Tests.Tuning", "fields": {"curve": [[1]]}}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"curve": [[0, 1, "up", 0]]}}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"times": [1, "x"]}}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"levels": [1.5]}}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"target": "Missing"}}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"peer": "Plain"}}], "children": [{"name": "Plain"}]})",
        R"({"components": [{"type": "Tests.Tuning", "fields": {"nodes": "A"}}]})",
        R"({"components": [{"type": "Engine.MeshFilter", "fields": {"mesh": "Teapot"}}]})",
    };
    // In the sixth template the child Plain exists by the time peer is resolved, as references
    // wait for the whole tree. That makes it the object to look for afterwards.
    for (const char* json : bad) {
        EXPECT_THROW(Build(json), TemplateError) << json;
    }
    // Nothing of a failed tree is left behind.
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
}

} // namespace
