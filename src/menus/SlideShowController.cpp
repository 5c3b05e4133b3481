#include "menus/SlideShowController.h"

#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "menus/widgets/TipsDataManager.h"

void SlideShowController::TriggerSlideShow(TipsType tipType) {
    (void)tipType; // a type without tips of its own shows them all
    showing = true;
    // The first tip shows at once and from then on keeps the start-up loader's bar and labels
    // hidden once they have reached 100 %.
    const bool anyTip = TipsDataManager::HasInstance() && TipsDataManager::Instance().GetDataCount() > 0;
    if (anyTip && QFAssetBundleDownloaderUI::HasInstance()) {
        QFAssetBundleDownloaderUI::Instance()->ForceHideProgressBar = true;
    }
}
