#include "session/SessionScreenViews.h"

#include <optional>
#include <string>

#include "session/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/screens/SessionView.h"
#include "ui/widgets/CurrencyView.h"

namespace {

class GameSessionView final : public SessionView {
public:
    bool IsReady() override { return SessionManager::HasInstance() && SessionManager::Instance()->IsReady(); }
    bool HasPlayerInfo() override { return PlayerInfoScript::HasInstance(); }
    std::optional<std::string> PlayerId() override {
        const SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (!manager || !manager->session || !manager->session->player) {
            return std::nullopt;
        }
        return manager->session->player->playerId;
    }
};

class GameCurrencyView final : public CurrencyView {
public:
    int Amount(const std::string& currencyId) override {
        return PlayerInfoScript::HasInstance()
                   ? PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(currencyId)
                   : 0;
    }
    CurrencyData* Row(const std::string& currencyId) override {
        return CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(currencyId, true)
                                                  : nullptr;
    }
    std::string Id(const CurrencyData& row) override { return row.ID(); }
    std::string IconTexture(const CurrencyData& row) override { return row.IconTexture(); }
    void LoadIcon(CurrencyData& row, Engine::Image* image, float fadeInTime) override {
        row.LoadTextureToImage(image, fadeInTime, nullptr);
    }
};

} // namespace

namespace SessionScreenViews {

bool InstallSessionView() {
    static GameSessionView view;
    SessionView::Install(&view);
    return true;
}

bool InstallCurrencyView() {
    static GameCurrencyView view;
    CurrencyView::Install(&view);
    return true;
}

} // namespace SessionScreenViews
