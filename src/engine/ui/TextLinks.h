// Links in rich text: <link="id">shown text</link> (or <link=id>). The markup stays in the text;
// the hit test finds the link whose laid-out characters lie under a screen point.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Math.h"

namespace Engine {

class Camera;
class RichLabel;

struct TextLinkInfo {
    std::string linkId;
    // The link's characters in the visible text (tags left out), by character position.
    int firstCharacterIndex = 0;
    int characterCount = 0;
};

namespace TextLinks {
// The links of a rich text, in order.
std::vector<TextLinkInfo> Parse(std::string_view text);
// Index of the label's link under the screen point, or -1.
int FindIntersectingLink(RichLabel& label, Vector2 screenPoint, const Camera* camera);
} // namespace TextLinks

} // namespace Engine
