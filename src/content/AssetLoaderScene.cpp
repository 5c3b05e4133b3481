/*
 * Assembles the start-up downloader's object tree in code, configures it while inactive and wakes
 * it last.
 */
#include "content/AssetLoaderScene.h"

#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"

namespace AssetLoaderScene {

OrvCore::QFAssetBundleDownloader* Build(const std::string& nextScene) {
    // A second call builds nothing: the existing downloader comes back as it is, and the nextScene
    // passed in is dropped.
    if (OrvCore::QFAssetBundleDownloader::HasInstance()) {
        return OrvCore::QFAssetBundleDownloader::Instance();
    }
    auto* root = Engine::GameObject::Create("AssetBundleDownloader");
    // Made inactive, so that the configured fields are in place before it wakes.
    root->SetActive(false);
    auto* downloader = root->AddComponent<OrvCore::QFAssetBundleDownloader>();
    downloader->nextSceneToLoad = nextScene;
    downloader->musicAudioSource.Reset(
        Engine::GameObject::Create("FirstMusic", root->transform())->AddComponent<Engine::AudioSource>());
    downloader->masterMixer = &Engine::AudioMixer::Master();
    auto* background = Engine::GameObject::Create("DownloadBackground", root->transform());
    background->AddComponent<QFAssetBundleDownloaderBackground>();
    QFAssetBundleDownloaderUI* screen = QFAssetBundleDownloaderUI::Build(root->transform());
    downloader->SetUI(screen);
    // Has to come last: the scene name, music source, mixer and screen are assigned above, so the
    // downloader finds them when it wakes.
    root->SetActive(true);
    return downloader;
}

} // namespace AssetLoaderScene
