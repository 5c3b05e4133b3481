// The content of "AssetLoaderScene": the start-up downloader, kept for the run, with its progress
// screen, the download background and the source of the first music.
#pragma once
#include <string>

namespace OrvCore {
class QFAssetBundleDownloader;
}

namespace AssetLoaderScene {

// Builds the downloader (unless one is already there) and returns it; the next scene is loaded
// once every start-up bundle is in.
OrvCore::QFAssetBundleDownloader* Build(const std::string& nextScene = "StartUpScene");

} // namespace AssetLoaderScene
