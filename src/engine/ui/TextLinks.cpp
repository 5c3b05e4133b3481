/*
 * Finds link tags in rich text and tells which link lies under a screen point. Parse records each
 * link as a range of visible characters, and the hit test uses those ranges as indices into the
 * label's laid-out characters. The two sides agree only while both count characters the same way,
 * with tags left out.
 */
#include "engine/ui/TextLinks.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The caller has already matched the five characters "link=". Quotes are dropped only as a
// matching pair, so "shop" in quotes gives shop; the size check keeps a lone quote from counting
// as both ends.
std::string LinkId(std::string_view content) {
    // content is link="id" or link=id
    std::string_view value = content.substr(5);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

} // namespace

namespace TextLinks {

// For a<link=x>bc</link> the link starts at 1 and the close finds visible at 3, so its count is 2.
// A link left open runs to the end of the text.
std::vector<TextLinkInfo> Parse(std::string_view text) {
    std::vector<TextLinkInfo> links;
    int visible = 0;
    bool open = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t end = TextMetrics::TagEnd(text, i);
            if (end != std::string_view::npos) {
                std::string_view content = text.substr(i + 1, end - i - 1);
                if (content.size() > 5 && content.substr(0, 5) == "link=") {
                    links.push_back({LinkId(content), visible, 0});
                    open = true;
                } else if (content == "/link" && open) {
                    links.back().characterCount = visible - links.back().firstCharacterIndex;
                    open = false;
                }
                i = end + 1;
                continue;
            }
        }
        // One step covers a whole UTF-8 character, so é, two bytes long, adds 1 to visible.
        ++i;
        while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        ++visible;
    }
    if (open) {
        links.back().characterCount = visible - links.back().firstCharacterIndex;
    }
    return links;
}

int FindIntersectingLink(RichLabel& label, Vector2 screenPoint, const Camera* camera) {
    auto* rect = AsRectTransform(label.transform());
    Vector2 local;
    if (!rect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) {
        return -1;
    }
    auto links = Parse(label.text());
    if (links.empty()) {
        return -1;
    }
    // The layout is redone first so that the quads belong to the text just parsed.
    label.ForceMeshUpdate();
    const TextInfo& info = label.textInfo();
    for (std::size_t l = 0; l < links.size(); ++l) {
        const TextLinkInfo& link = links[l];
        for (int k = link.firstCharacterIndex;
             k < link.firstCharacterIndex + link.characterCount && k < int(info.characterInfo.size()); ++k) {
            const TextCharacterInfo& c = info.characterInfo[std::size_t(k)];
            if (local.x >= c.bottomLeft.x && local.x <= c.topRight.x && local.y >= c.bottomLeft.y &&
                local.y <= c.topRight.y) {
                return int(l);
            }
        }
    }
    return -1;
}

} // namespace TextLinks

} // namespace Engine
