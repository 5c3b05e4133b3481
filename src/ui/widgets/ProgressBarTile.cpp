/*
 * Shows a value between MinValue and MaxValue as the fill of an image, the place of a rider
 * object, or both. SetProgress clamps the value and either shows it at once or starts
 * FillProgress, which steps towards it over several frames; both ways go through UpdateDisplay.
 * Amounts stay in progress units until CalcBarAmount turns them into a share of the bar.
 */
#include "ui/widgets/ProgressBarTile.h"

#include "engine/objects/Time.h"

namespace {
// One character (UTF-8 code point) per line.
std::string OneCharacterPerLine(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i++;
        // Continuation bytes (10xxxxxx) stay with their lead byte, so "né", three bytes long,
        // gives "n", a line break and "é".
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            ++i;
        }
        if (!out.empty()) {
            out.push_back('\n');
        }
        out.append(text, start, i - start);
    }
    return out;
}
} // namespace

void ProgressBarTile::SetProgress(float progress, bool animate) {
    float target = Engine::Mathf::Clamp(progress, MinValue, MaxValue);
    // A fill still running would overwrite the new value at its next step, so it is stopped first.
    // The next one starts from the amount on display, so an interrupted fill goes on without a
    // jump.
    if (coFillProgress) {
        StopRoutine(coFillProgress);
    }
    coFillProgress = {};
    if (animate && gameObject()->activeInHierarchy()) {
        coFillProgress = StartRoutine(FillProgress(fillAmountDisplayed, target));
    } else {
        UpdateDisplay(target);
    }
}

Engine::Routine ProgressBarTile::FillProgress(float start, float target) {
    float fraction = 0.0f;
    while (fraction < 1.0f) {
        // With fillUpTime 0.5 and a frame of 0.1 seconds, fraction grows by 0.2; a time of 0 or
        // less reaches the target in one step.
        fraction += fillUpTime > 0.0f ? Engine::Time::deltaTime() / fillUpTime : 1.0f;
        UpdateDisplay(Engine::Mathf::Lerp(start, target, fraction));
        co_await Engine::NextFrame{};
    }
    coFillProgress = {};
}

void ProgressBarTile::UpdateDisplay(float fillAmount) {
    if (IsFillBar()) {
        img_BarFill->SetFillAmount(CalcBarAmount(fillAmount));
    }
    if (Engine::GameObject* rider = BarRiderObject.Get(); rider && GetBarRectTransform()) {
        rider->transform()->SetPosition(GetBarPosition(fillAmount));
    }
    fillAmountDisplayed = fillAmount;
}

bool ProgressBarTile::IsTweening() {
    return coFillProgress.IsRunning();
}

float ProgressBarTile::CalcBarAmount(float progressAmount) const {
    // In a range of 10 to 50, a progress of 20 gives 10 / 40 = 0.25; CalcProgressAmount turns 0.25
    // back into 20.
    return (progressAmount - MinValue) / (MaxValue - MinValue);
}

float ProgressBarTile::CalcProgressAmount(float barAmount) const {
    return MinValue + (MaxValue - MinValue) * barAmount;
}

bool ProgressBarTile::IsFillBar() const {
    const Engine::Image* image = img_BarFill.Get();
    return image && image->type == Engine::Image::Type::Filled;
}

bool ProgressBarTile::IsHorizontal() const {
    return !IsFillBar() || img_BarFill->fillMethod == Engine::Image::FillMethod::Horizontal;
}

void ProgressBarTile::SetBarText(const std::string& barText, Engine::Color color) {
    RGlyph::OrvRichGlyphLabel* label = val_BarText.Get();
    if (!label) {
        return;
    }
    label->SetText(IsFillBar() && !IsHorizontal() ? OneCharacterPerLine(barText) : barText);
    // A clear colour means that the label keeps the one it has.
    if (color != Engine::Color::clear()) {
        label->SetColor(color);
    }
}

void ProgressBarTile::SetBarColor(Engine::Color color) {
    if (Engine::Image* image = img_BarFill.Get()) {
        image->SetColor(color);
    }
}

Engine::RectTransform* ProgressBarTile::GetBarRectTransform() const {
    if (Engine::RectTransform* rect = BarRect.Get()) {
        return rect;
    }
    if (const Engine::Image* image = img_BarFill.Get()) {
        return image->rectTransform();
    }
    return nullptr;
}

Engine::Vector3 ProgressBarTile::GetBarPosition(float fillAmount) const {
    const Engine::RectTransform* rect = GetBarRectTransform();
    if (!rect) {
        return {};
    }
    auto corners = rect->GetWorldCorners();
    float x1 = corners[1].x, y1 = corners[1].y; // top-left
    float x3 = corners[3].x, y3 = corners[3].y; // bottom-right
    float t = CalcBarAmount(fillAmount);
    bool originAtEnd = IsFillBar() && img_BarFill->fillOrigin == 1;
    if (IsHorizontal()) {
        // Here s is the share of the width measured back from the right edge. On a bar from x 0 to
        // 200 with t 0.25, the rider stands at 50, or at 150 when the fill starts from the right.
        float s = originAtEnd ? t : 1.0f - t;
        return {x3 - (x3 - x1) * s, y3 + (y3 - y1) * -0.5f, 0.0f};
    }
    // For a vertical bar s is measured up from the bottom edge, so the two cases swap.
    float s = originAtEnd ? 1.0f - t : t;
    return {x3 + (x3 - x1) * -0.5f, y3 - (y3 - y1) * s, 0.0f};
}
