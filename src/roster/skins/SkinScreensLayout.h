// The templates of the skin presentation, the skin modal, the upsell and the skin tiles.
#pragma once

namespace SkinScreensLayout {
void RegisterTemplates();
} // namespace SkinScreensLayout
