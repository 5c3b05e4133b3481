// The code-built page of the superstar details tab: the column of stat rows and the level-up panel.
#pragma once

namespace Engine {
class Transform;
}
class RosterSuperstarDetailsController;

namespace RosterSuperstarDetailsLayout {

// Builds the page under parent, hidden, and answers its controller.
RosterSuperstarDetailsController* Build(Engine::Transform* parent);

} // namespace RosterSuperstarDetailsLayout
