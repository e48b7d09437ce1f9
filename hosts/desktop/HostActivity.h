#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Renderer.h"
#include "game/services/HostBridge.h"

#include <functional>
#include <map>
#include <string>

namespace desktop {

// A request the game sent to its host activity.
struct HostRequest {
    std::string method; // "goAppStore" or "androidPlatfrom"
    int code = 0;
    std::string text; // goAppStore's text; empty for androidPlatfrom
};

// The desktop's side of the game's requests (its HostBridge). It logs each one, tells the
// listener (the trace) and keeps what a phone would show; requests are named as the phone's
// activity receives them, so logs and traces read the same on both. A
// desktop player is shown no ad and no store page; with setShowAdAreas (for checking layouts)
// it draws them over the game: a banner strip along the bottom while the banner is up, for
// two seconds a small notice in the top right corner for a full-screen ad (within the
// corner's margin, hiding no button), and a notice for an app-store page.
class HostActivity : public HostBridge {
public:
    // Game steps (of 1/60 s) the ad notice and a store notice stay up.
    static constexpr int kAdSteps = 120;
    static constexpr int kNoticeSteps = 180;
    // Font of the overlay's texts, looked up through FileUtils; without it only the boxes show.
    static constexpr const char* kFontFile = "res/Avengeance Mightiest Avenger.ttf";

    // Told of every request after it is shown (the headless trace listens here).
    void setListener(std::function<void(const HostRequest&)> listener) {
        listener_ = std::move(listener);
    }

    // Draws the phone's ad and store stand-ins (off: they are only logged and reported).
    void setShowAdAreas(bool show) { showAdAreas_ = show; }

    // One game step: counts down the ad notice and the store notice.
    void step();
    // Draws what is up over the finished scene, in design coordinates.
    void draw(engine::Renderer& renderer, const engine::Rect& visible);

    bool isBannerShown() const { return banner_; }
    bool isAdShown() const { return adSteps_ > 0; }
    // The notice's text while it is up, else "" (store pages only with setShowAdAreas).
    std::string notice() const { return noticeSteps_ > 0 ? notice_ : std::string(); }

    void goAppStore(int code, const std::string& text) override;
    void goSpecificPlatfrom(int code) override;

    // Tells the player, once per run, that progress is not being kept (a phone would show
    // a toast); later failures are only logged by the store.
    void progressNotSaved(const std::string& reason) override;
    // Nothing to do: the window and the headless loop stop with the Director, which the
    // game has ended, and the driver's own ends (--frames, a level left) stop them the same way.
    void gameEnded() override {}
    // A message of the desktop host's own (a map F5 could not reload), shown as a notice.
    void showMessage(const std::string& text) { showNotice(text); }

private:
    void report(const HostRequest& request);
    void showNotice(const std::string& text);
    // Tells the Director when what draw() shows has changed.
    static void overlayChanged(bool changed);
    // Draws text centred in box, tinted.
    void drawText(engine::Renderer& renderer, const std::string& text, float size,
                  const engine::Rect& box, engine::Color3B color);

    bool showAdAreas_ = false;
    bool banner_ = false;
    int adSteps_ = 0;
    int noticeSteps_ = 0;
    std::string notice_;
    bool toldNotSaved_ = false;
    std::function<void(const HostRequest&)> listener_;
    std::map<std::pair<std::string, float>, engine::RefPtr<engine::Texture>> texts_;
};

} // namespace desktop
